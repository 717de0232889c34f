#pragma once

#include <chrono>
#include <string>
#include <vector>

// --bench-frames: the wall time of each frame, drawing and glFinish included, and its summary.
class FrameTimings {
public:
    void Start() { _start = Clock::now(); }
    void Stop() {
        _milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - _start).count());
    }
    // One line: the frame count, the median and the 99th percentile; nothing if no frame ran.
    void Print(const std::string& scene) const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start;
    std::vector<double> _milliseconds;
};
