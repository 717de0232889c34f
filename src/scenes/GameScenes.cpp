/*
 * Gives the engine the builders of the game's templates and scenes, partly by direct registration
 * and partly through helpers.
 */
#include "scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "scenes/CatapulPlatformTemplate.h"
#include "scenes/GameAssetsTemplate.h"
#include "scenes/GatePlatformTemplate.h"
#include "scenes/IcePlatformTemplate.h"
#include "scenes/Levels.h"
#include "scenes/NameScene.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/StartScene.h"
#include "scenes/TurnPreviewScene.h"
#include "scenes/TurnTemplates.h"

void RegisterGameScenes(engine::Engine& engine, GameSceneOptions options) {
    RegisterGameAssetsTemplate(engine);
    // The gate and ice calls each register a showcase scene as well as their templates.
    RegisterGatePlatformTemplate(engine);
    RegisterCatapulPlatformTemplate(engine);
    RegisterIcePlatformTemplate(engine);
    engine.Scenes().Register(StartSceneName, BuildStartScene);
    // A lambda fits the two-argument BuildNameScene to a builder that takes only the scene; it
    // captures options by value so the copy outlives this call.
    engine.Scenes().Register(
        "Name", [options](engine::Scene& scene) { BuildNameScene(scene, options.showDebugLog); });
    RegisterLevelScenes(engine);
    engine.Scenes().Register(ShowcaseSceneName, BuildShowcaseScene);
    RegisterShowcaseTemplates(engine.GetTemplates());
    RegisterTurnTemplates(engine.GetTemplates());
    engine.Scenes().Register(TurnPreviewSceneName, BuildTurnPreviewScene);
}
