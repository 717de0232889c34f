#include "scenes/LevelIceScene.h"

#include "engine/core/Engine.h"
#include "match/LevelManager.h"

void BuildLevelIceScene(engine::Scene& scene) {
    // For now only the level manager: its log line and, in a level, its music.
    scene.CreateObject("LevelManager").AddComponent<LevelManager>();
}
