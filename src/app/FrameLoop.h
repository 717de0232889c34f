#pragma once

#include <functional>
#include <optional>

namespace engine {
class Engine;
}

// How a run paces and ends its frames.
struct FrameLoopSettings {
    // Frames of the wall clock's time, at most 60 a second; otherwise frames of fixedStep seconds
    // run back to back (headless, or --fixed-dt).
    bool followClock = false;
    float fixedStepSeconds = 1.0f / 60.0f;
    std::optional<long> frameLimit;         // stop after this many frames
    std::optional<double> timeLimitSeconds; // stop once the run's time reaches this (logged)
};

// Hooks around each frame: before gets the run's time (FrameTime::runTime) the coming frame will
// reach; after says
// whether the run should stop.
struct FrameLoopHooks {
    std::function<void(double frameTime)> beforeFrame;
    std::function<bool()> afterFrame;
};

// Runs the engine's frames until it quits, a limit is reached or a hook stops it. While the
// platform is in the background, frames only wait for it to come back.
void RunFrameLoop(engine::Engine& engine, const FrameLoopSettings& settings, const FrameLoopHooks& hooks);
