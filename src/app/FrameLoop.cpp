#include "app/FrameLoop.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <string>

namespace {

constexpr auto ClockFrame = std::chrono::microseconds(16667);
// Minimised: that frame advanced nothing; look again a little later.
constexpr auto BackgroundWait = std::chrono::milliseconds(50);

} // namespace

FrameLoop::FrameLoop(engine::Engine& engine, FrameLoopSettings settings, FrameLoopHooks hooks)
    : _engine(engine), _settings(std::move(settings)), _hooks(std::move(hooks)), _last(Clock::now()),
      _nextDue(_last) {}

bool FrameLoop::Step() {
    if (_over || _engine.QuitRequested() || (_settings.frameLimit && _frames >= *_settings.frameLimit)) {
        _over = true;
        return false;
    }
    float step = _settings.fixedStepSeconds;
    if (_settings.followClock) {
        const auto now = Clock::now();
        // A long stall (a debugger, a suspended laptop) must not become one giant step.
        step = std::min(std::chrono::duration<float>(now - _last).count(), 0.1f);
        _last = now;
    }
    if (_hooks.beforeFrame) {
        _hooks.beforeFrame(_engine.Time().runTime + static_cast<double>(step));
    }
    _engine.Frame(step);
    if (_engine.InBackground()) {
        _nextDue = Clock::now() + BackgroundWait;
        // The wait is not a step of the game's time.
        _last = _nextDue;
        return true;
    }
    ++_frames;
    if (_hooks.afterFrame && _hooks.afterFrame()) {
        _over = true;
        return false;
    }
    // The run's time, so that a game left paused ends too.
    if (_settings.timeLimitSeconds && _engine.Time().runTime >= *_settings.timeLimitSeconds) {
        _engine.GetLog().Info("Headless run with no --frames: quitting after " +
                              std::to_string(static_cast<int>(*_settings.timeLimitSeconds)) + " s");
        _over = true;
        return false;
    }
    _nextDue = _settings.followClock ? _last + ClockFrame : Clock::now();
    return true;
}
