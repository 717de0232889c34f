/*
 * Restores a remembered window size and, frame by frame, stores a new one once it stops changing.
 * AfterFrame compares the current size with _kept and times a differing one through _candidate.
 */
#include "app/WindowSizeMemory.h"

#include "app/LaunchOptions.h"
#include "engine/core/Engine.h"

std::optional<glm::ivec2> WindowSizeMemory::Stored(const engine::PreferenceStore& preferences) {
    if (!preferences.HasKey(WidthKey) || !preferences.HasKey(HeightKey)) {
        return std::nullopt;
    }
    const glm::ivec2 size{preferences.GetInt(WidthKey, 0), preferences.GetInt(HeightKey, 0)};
    const auto fits = [](int side) { return side >= MinWindowSide && side <= MaxWindowSide; };
    if (!fits(size.x) || !fits(size.y)) {
        return std::nullopt;
    }
    return size;
}

WindowSizeMemory::WindowSizeMemory(engine::Engine& engine) : _engine(engine) {}

void WindowSizeMemory::AfterFrame(bool fullscreen) {
    const engine::PlatformEvents& events = _engine.Events();
    const glm::ivec2 size{events.WindowWidth(), events.WindowHeight()};
    // The first call only records the opening size, so that size is not itself stored as a change.
    if (!_kept) {
        _kept = size;
    }
    if (fullscreen || size == *_kept || size.x < MinWindowSide || size.y < MinWindowSide) {
        _candidate.reset();
        return;
    }
    const double now = _engine.Time().runTime;
    // Each further change restarts the wait: sizes changing at 10.0 and 10.3 s are stored on the
    // first frame from 10.8 s.
    if (_candidate != size) {
        _candidate = size;
        _candidateSince = now;
        return;
    }
    if (now - _candidateSince >= SettleSeconds) {
        engine::PreferenceStore& preferences = _engine.Preferences();
        preferences.SetInt(WidthKey, size.x);
        preferences.SetInt(HeightKey, size.y);
        _kept = size;
        _candidate.reset();
    }
}
