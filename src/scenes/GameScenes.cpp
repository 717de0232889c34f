#include "scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "scenes/GameAssetsTemplate.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/StartScene.h"

void RegisterGameScenes(engine::Engine& engine) {
    RegisterGameAssetsTemplate(engine);
    engine.Scenes().Register(StartSceneName, BuildStartScene);
    engine.Scenes().Register(ShowcaseSceneName, BuildShowcaseScene);
    RegisterShowcaseTemplates(engine.GetTemplates());
}
