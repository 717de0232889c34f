#include "match/LevelManager.h"

#include "engine/core/Engine.h"

engine::WeakRef<LevelManager> LevelManager::Instance;

int LevelManager::GetCurrentLevel() const {
    return GetEngine().Preferences().GetInt("CurrentLevel", 0);
}

void LevelManager::OnCreate() {
    Instance = this;
    _levels.insert(_levels.end(), {"LevelGate", "LevelIce", "LevelCatapul"});
    GetEngine().GetLog().Info("Level: " + std::to_string(GetCurrentLevel()));
}
