/*
 * Registers a builder that makes one object whose registry lists an entry for each sound type, in
 * value order.
 */
#include "scenes/GameAssetsTemplate.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "sound/GameAssets.h"

#include <string>

void RegisterGameAssetsTemplate(engine::Engine& engine) {
    engine.GetTemplates().Register(GameAssetsTemplateName, [](engine::Scene& scene) -> engine::SceneObject& {
        engine::SceneObject& object = scene.CreateObject(GameAssetsTemplateName);
        auto& registry = object.AddComponent<GameAssets>();
        engine::AudioOutput* output = scene.GetEngine().AudioOrNull();
        for (int value = 0; value < SoundTypeCount; ++value) {
            GameAssets::SoundAudioClip entry;
            entry.soundType = static_cast<SoundType>(value);
            // With no audio output the entry is still added, its clip left as constructed, so the
            // list keeps SoundTypeCount entries and position i holds the type of value i.
            if (output != nullptr) {
                entry.audioClip = output->LoadClip("Sounds/" + std::string(SoundTypeName(entry.soundType)));
            }
            registry.SoundAudioClips.push_back(std::move(entry));
        }
        return object;
    });
}
