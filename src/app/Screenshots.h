#pragma once

#include "app/LaunchOptions.h"

#include <cstddef>
#include <vector>

namespace engine {
class GlRenderer;
class Log;
} // namespace engine

// The screenshots a run asks for. Each belongs to the first frame whose run time (game time until
// a pause, so a paused game can be pictured too) reaches its moment: that frame is drawn and its
// pixels are written as a PNG.
class Screenshots {
public:
    // log must outlive the screenshots.
    Screenshots(std::vector<ScreenshotRequest> requests, engine::Log& log);

    // Before the frame that reaches frameTime: asks the renderer to capture the shots due by then.
    // Without a renderer they cannot be taken and count as failures.
    void BeforeFrame(double frameTime, engine::GlRenderer* renderer);
    // After the last frame, at endTime: shots still due were never taken. Returns every failure.
    int Finish(double endTime);

private:
    std::vector<ScreenshotRequest> _shots; // by time
    std::size_t _next = 0;
    int _failures = 0;
    engine::Log& _log;
};
