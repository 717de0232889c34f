#include "scenes/GameScenes.h"

#include "scenes/StartScene.h"

#include "engine/core/Engine.h"

void RegisterGameScenes(engine::Engine& engine) { engine.Scenes().Register(StartSceneName, BuildStartScene); }
