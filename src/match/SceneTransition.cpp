/*
 * Adds up frame times until the wait is over, then hands the exit to the level manager.
 */
#include "match/SceneTransition.h"

#include "engine/core/Engine.h"
#include "match/LevelManager.h"

void SceneTransition::OnFrame() {
    if (_timer < _time) {
        _timer += DeltaTime();
        return;
    }
    if (_load) {
        return;
    }
    // Set before the manager is checked, so a missing one is logged once and not every frame.
    _load = true;
    LevelManager* levelManager = _levelManager.Get();
    if (levelManager == nullptr) {
        GetEngine().GetLog().Error("SceneTransition has no level manager: the start scene stays");
        return;
    }
    // A stored name counts whatever its text, even an empty one.
    if (GetEngine().Preferences().HasKey("PlayerName")) {
        levelManager->LoadNextLevel(2.0f);
    } else {
        levelManager->LoadNameScene(2.0f);
    }
}
