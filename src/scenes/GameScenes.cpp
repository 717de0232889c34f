/*
 * Fills the engine's scene and template registries, then picks the scene the run opens with.
 * Scenes go in as a name with a builder function, and the caller loads the one whose name is
 * returned. A day chosen at launch is also written into the plan shared with the level scenes.
 */
#include "scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "match/DailyPlan.h"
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

std::string RegisterGameScenes(engine::Engine& engine, GameSceneOptions options) {
    RegisterGameAssetsTemplate(engine);
    RegisterGatePlatformTemplate(engine);
    RegisterCatapulPlatformTemplate(engine);
    RegisterIcePlatformTemplate(engine);
    engine.Scenes().Register(StartSceneName, BuildStartScene);
    // Captures options by copy, since the builder can run after this function has returned and its
    // parameter is gone.
    engine.Scenes().Register(
        "Name", [options](engine::Scene& scene) { BuildNameScene(scene, options.showDebugLog); });
    // One plan for the run: every level scene's builder and level manager share it.
    auto dailyPlan = std::make_shared<DailyPlan>();
    RegisterLevelScenes(engine, dailyPlan);
    engine.Scenes().Register(ShowcaseSceneName, BuildShowcaseScene);
    RegisterShowcaseTemplates(engine.GetTemplates());
    RegisterTurnTemplates(engine.GetTemplates());
    engine.Scenes().Register(TurnPreviewSceneName, BuildTurnPreviewScene);
    if (!options.daily) {
        return StartSceneName;
    }
    std::string scene = DailySceneName(*options.daily);
    // The level scenes were handed a pointer to this same plan, so a request made after their
    // registration still reaches them.
    dailyPlan->Request(*options.daily, scene);
    return scene;
}
