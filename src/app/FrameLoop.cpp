#include "app/FrameLoop.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

void RunFrameLoop(engine::Engine& engine, const FrameLoopSettings& settings, const FrameLoopHooks& hooks) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !engine.QuitRequested() && (!settings.frameLimit || frame < *settings.frameLimit);) {
        float step = settings.fixedStepSeconds;
        if (settings.followClock) {
            const auto now = Clock::now();
            // A long stall (a debugger, a suspended laptop) must not become one giant step.
            step = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
        }
        if (hooks.beforeFrame) {
            hooks.beforeFrame(engine.Time().runTime + static_cast<double>(step));
        }
        engine.Frame(step);
        if (engine.InBackground()) {
            // Minimised: that frame advanced nothing; look again a little later.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            continue;
        }
        ++frame;
        if (hooks.afterFrame && hooks.afterFrame()) {
            break;
        }
        // The run's time, so that a game left paused ends too.
        if (settings.timeLimitSeconds && engine.Time().runTime >= *settings.timeLimitSeconds) {
            engine.GetLog().Info("Headless run with no --frames: quitting after " +
                                 std::to_string(static_cast<int>(*settings.timeLimitSeconds)) + " s");
            break;
        }
        if (settings.followClock) {
            std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
        }
    }
}
