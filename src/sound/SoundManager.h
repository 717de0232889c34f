#pragma once

#include "engine/audio/AudioClip.h"
#include "sound/SoundType.h"

namespace engine {
class Scene;
}

// Plays the game's sounds: each request makes its own "Sound" object with an audio source,
// destroyed when a one-shot has finished. Callers keep no handle.
class SoundManager {
public:
    SoundManager() = delete;

    // The effect once at full volume.
    static void PlaySound(engine::Scene& scene, SoundType sound);
    // At volume scale volume; a looping sound lasts until its scene is unloaded.
    static void PlaySound(engine::Scene& scene, SoundType sound, float volume, bool loop);

private:
    static engine::AudioClipPtr GetAudioClip(engine::Scene& scene, SoundType type);
    static void Play(engine::Scene& scene, SoundType sound, float volume, const bool* loop);
};
