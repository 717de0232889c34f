/*
 * Feed keeps the outcome from the trace, and Done then times the matching end page, so it stays
 * false until a deciding record has been fed.
 */
#include "play/LevelEndWatch.h"

#include "engine/core/Engine.h"
#include "scenes/LevelBuilder.h"

void LevelEndWatch::Feed(const nlohmann::json& record) {
    const std::string event = record.value("event", "");
    if (event == "level_win") {
        _outcome = "win";
    } else if (event == "level_lose") {
        _outcome = "lose";
    }
}

bool LevelEndWatch::Done(engine::Engine& engine) {
    if (_outcome == nullptr) {
        return false;
    }
    const char* pageName = _outcome[0] == 'w' ? WinPageName : LosePageName;
    const engine::SceneObject* page = engine.ActiveScene().FindOrNull(pageName);
    if (page == nullptr || !page->ActiveInHierarchy()) {
        // A page that goes missing or inactive restarts the hold.
        _shownSince.reset();
        return false;
    }
    const double now = engine.Time().time;
    if (!_shownSince) {
        _shownSince = now;
    }
    return now - *_shownSince >= _holdSeconds;
}
