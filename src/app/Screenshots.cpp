/*
 * Keeps screenshot requests in time order and hands each to the renderer when its frame comes.
 * Requests tied to an event wait in _afterEvents until BeforeFrame learns the event's time, then
 * join _shots. _next divides _shots into those dealt with and those still due. Failures add up
 * until Finish reports them.
 */
#include "app/Screenshots.h"

#include "engine/core/Log.h"
#include "engine/platform/PngFile.h"
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <string>

namespace {
bool Earlier(const ScreenshotRequest& a, const ScreenshotRequest& b) {
    return a.atSeconds < b.atSeconds;
}
} // namespace

Screenshots::Screenshots(std::vector<ScreenshotRequest> requests, engine::Log& log) : _log(log) {
    for (ScreenshotRequest& shot : requests) {
        (shot.afterEvent.empty() ? _shots : _afterEvents).push_back(std::move(shot));
    }
    // A stable sort keeps shots with equal times in the order requested.
    std::stable_sort(_shots.begin(), _shots.end(), Earlier);
}

void Screenshots::BeforeFrame(double frameTime, engine::GlRenderer* renderer, const FirstSeen& firstSeen) {
    std::erase_if(_afterEvents, [&](ScreenshotRequest& shot) {
        const std::optional<double> seen = firstSeen(shot.afterEvent);
        if (!seen) {
            return false;
        }
        // The offset becomes a run time: 2 s after an event seen at 12.5 s is due at 14.5 s.
        shot.atSeconds += *seen;
        // The search starts at _next, so a shot already overdue still lands among those due and is
        // taken in the loop below.
        _shots.insert(
            std::upper_bound(_shots.begin() + static_cast<long>(_next), _shots.end(), shot, Earlier), shot);
        return true;
    });
    // The tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0, yet must reach a
    // shot at 1.0.
    for (; _next < _shots.size() && _shots[_next].atSeconds <= frameTime + 1e-9; ++_next) {
        if (renderer == nullptr) {
            _log.Error("No screenshot " + _shots[_next].file.string() + ": nothing is drawn");
            ++_failures;
            continue;
        }
        // The path is copied because _next moves on; this object must outlive the callback.
        renderer->RequestCapture([this, file = _shots[_next].file](const engine::Image& image) {
            std::string error;
            if (engine::SavePng(image, file, error)) {
                _log.Info("Screenshot written to " + file.string());
            } else {
                _log.Error("Cannot write screenshot " + file.string() + ": " + error);
                ++_failures;
            }
        });
    }
}

// Call it once, after pending captures have run: a second call would count the shots in
// _afterEvents again.
int Screenshots::Finish(double endTime) {
    for (const ScreenshotRequest& shot : _afterEvents) {
        _log.Error("No screenshot " + shot.file.string() + ": the run had no " + shot.afterEvent);
        ++_failures;
    }
    // Shots due after the last frame that ran: the run ended first, so they are missing.
    for (; _next < _shots.size(); ++_next) {
        _log.Error("No screenshot " + _shots[_next].file.string() + ": the run ended at " +
                   std::to_string(endTime) + " s");
        ++_failures;
    }
    return _failures;
}
