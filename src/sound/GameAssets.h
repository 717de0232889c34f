#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "sound/SoundType.h"

#include <vector>

namespace engine {
class Scene;
}

// The clip registry. No scene holds one beforehand: the first sound of a scene copies it from
// the object template "GameAssets"; it goes with its scene.
class GameAssets : public engine::Component {
public:
    struct SoundAudioClip {
        SoundAudioClip() {}
        SoundType soundType = SoundType::QuestionAnswered;
        engine::AudioClipPtr audioClip; // may be empty
    };

    // Filled by the template; searched from the front, so the first entry of a type wins.
    std::vector<SoundAudioClip> SoundAudioClips;

    // The registry in use, copied into scene from the template when there is none alive.
    // Null (and logged) only when the template is missing or carries no GameAssets.
    static GameAssets* Instance(engine::Scene& scene);

private:
    static engine::WeakRef<GameAssets> _instance;
};

// The name of the registry's object template.
inline constexpr const char* GameAssetsTemplateName = "GameAssets";
