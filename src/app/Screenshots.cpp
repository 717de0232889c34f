#include "app/Screenshots.h"

#include "engine/core/Log.h"
#include "engine/platform/PngFile.h"
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <string>

Screenshots::Screenshots(std::vector<ScreenshotRequest> requests, engine::Log& log)
    : _shots(std::move(requests)), _log(log) {
    std::stable_sort(_shots.begin(), _shots.end(),
                     [](const auto& a, const auto& b) { return a.atSeconds < b.atSeconds; });
}

void Screenshots::BeforeFrame(double frameTime, engine::GlRenderer* renderer) {
    for (; _next < _shots.size() && _shots[_next].atSeconds <= frameTime + 1e-9; ++_next) {
        if (renderer == nullptr) {
            _log.Error("No screenshot " + _shots[_next].file.string() + ": nothing is drawn");
            ++_failures;
            continue;
        }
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

int Screenshots::Finish(double endTime) {
    // Shots due after the last frame that ran: the run ended first, so they are missing.
    for (; _next < _shots.size(); ++_next) {
        _log.Error("No screenshot " + _shots[_next].file.string() + ": the run ended at " +
                   std::to_string(endTime) + " s");
        ++_failures;
    }
    return _failures;
}
