#include "scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "scenes/StartScene.h"

void RegisterGameScenes(engine::Engine& engine) {
    engine.Scenes().Register(StartSceneName, BuildStartScene);
}
