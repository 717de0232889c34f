#include "match/DailyPlan.h"

#include "engine/core/Engine.h"

void DailyPlan::Request(const DailyDate& date, std::string scene) {
    _date = date;
    _scene = std::move(scene);
}

void DailyPlan::Clear() {
    _date.reset();
    _scene.clear();
}

std::optional<DailyDate> DailyPlan::EnterLevel(engine::Engine& engine, std::string_view scene) {
    if (_date && scene == _scene) {
        if (!_runStream) {
            _runStream = engine.GetRandom();
        }
        // A retry meets the same arena again: the stream starts over with the day each time.
        engine.GetRandom().Seed(_date->Seed());
        return _date;
    }
    if (_runStream) {
        engine.GetRandom() = *_runStream;
        _runStream.reset();
    }
    return std::nullopt;
}
