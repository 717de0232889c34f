#pragma once

#include <chrono>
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
// reach; after says whether the run should stop.
struct FrameLoopHooks {
    std::function<void(double frameTime)> beforeFrame;
    std::function<bool()> afterFrame;
};

// The run's frames, one Step at a time, so that whoever drives them (a loop here, a browser's
// animation frames there) decides when the next one comes.
class FrameLoop {
public:
    using Clock = std::chrono::steady_clock;

    FrameLoop(engine::Engine& engine, FrameLoopSettings settings, FrameLoopHooks hooks);

    // Runs one frame; false once the engine quit, a limit was reached or a hook stopped the run
    // (no frame is run then). While the platform is in the background a step only looks.
    bool Step();
    // When the next step is due for a run that paces itself: at once for fixed steps, the next
    // 1/60 s of the clock otherwise, a little later while in the background.
    Clock::time_point NextStepDue() const { return _nextDue; }

private:
    engine::Engine& _engine;
    FrameLoopSettings _settings;
    FrameLoopHooks _hooks;
    Clock::time_point _last;
    Clock::time_point _nextDue;
    long _frames = 0;
    bool _over = false;
};
