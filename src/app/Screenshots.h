#pragma once

#include "app/LaunchOptions.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GlRenderer;
class Log;
} // namespace engine

// The screenshots a run asks for. Each belongs to the first frame whose run time (game time until
// a pause, so a paused game can be pictured too) reaches its moment: that frame is drawn and its
// pixels are written as a PNG. A shot counted from a trace event gets its moment once the event
// is first seen.
class Screenshots {
public:
    // log must outlive the screenshots.
    Screenshots(std::vector<ScreenshotRequest> requests, engine::Log& log);

    // The run's time of the frame that first traced an event, if it has been seen.
    using FirstSeen = std::function<std::optional<double>(const std::string& event)>;

    // Before the frame that reaches frameTime: asks the renderer to capture the shots due by then.
    // Without a renderer they cannot be taken and count as failures.
    void BeforeFrame(double frameTime, engine::GlRenderer* renderer, const FirstSeen& firstSeen);
    // After the last frame, at endTime: shots still due were never taken. Returns every failure.
    int Finish(double endTime);

private:
    std::vector<ScreenshotRequest> _shots;       // by time
    std::vector<ScreenshotRequest> _afterEvents; // waiting for their event
    std::size_t _next = 0;
    int _failures = 0;
    engine::Log& _log;
};
