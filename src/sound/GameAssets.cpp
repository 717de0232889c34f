/*
 * Finds the scene's clip registry or creates it on demand, remembering the latest one weakly so
 * that a destroyed registry reads as absent.
 */
#include "sound/GameAssets.h"

#include "engine/core/Engine.h"

engine::WeakRef<GameAssets> GameAssets::_instance;

GameAssets* GameAssets::Instance(engine::Scene& scene) {
    // A registry of another scene (or another engine) is not this scene's.
    if (GameAssets* live = _instance.Get(); live != nullptr && &live->GetScene() == &scene) {
        return live;
    }
    engine::Engine& engine = scene.GetEngine();
    const engine::ObjectTemplate* found = engine.GetTemplates().FindOrNull(GameAssetsTemplateName);
    if (found == nullptr) {
        engine.GetLog().Error("No object template \"GameAssets\": sounds stay silent");
        return nullptr;
    }
    engine::SceneObject& copy = scene.Instantiate(*found);
    // Takes the place of a remembered registry from another scene; that object itself is left to
    // its own scene.
    _instance = copy.GetComponent<GameAssets>();
    if (!_instance) {
        engine.GetLog().Error("The template \"GameAssets\" carries no GameAssets: sounds stay silent");
    }
    return _instance.Get();
}
