/*
 * Turns a sound request into a throwaway scene object: Play picks its bus, looks the clip up in
 * the scene's GameAssets registry, starts it and, unless it loops, schedules its destruction. Both
 * public overloads end in Play, and the class itself keeps no state between calls.
 */
#include "sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "sound/GameAssets.h"

engine::AudioClipPtr SoundManager::GetAudioClip(engine::Scene& scene, SoundType type) {
    GameAssets* registry = GameAssets::Instance(scene);
    if (registry == nullptr) {
        return nullptr;
    }
    for (const auto& entry : registry->SoundAudioClips) {
        if (entry.soundType == type) {
            return entry.audioClip;
        }
    }
    return nullptr;
}

// The loop pointer has three cases: null leaves the source's flag untouched and counts as a
// one-shot, while a pointer to true or false sets the flag.
void SoundManager::Play(engine::Scene& scene, SoundType sound, float volume, const bool* loop) {
    engine::SceneObject& object = scene.CreateObject("Sound");
    auto& source = object.AddComponent<engine::AudioSource>();
    // Music and effects each follow their own switch in the settings.
    source.SetBus(IsMusic(sound) ? engine::AudioBus::Music : engine::AudioBus::Effects);
    engine::AudioClipPtr clip = GetAudioClip(scene, sound);
    if (clip == nullptr) {
        // Silent: the object stays until the scene goes.
        return;
    }
    source.PlayOneShot(clip, volume);
    if (loop != nullptr) {
        source.SetLoop(*loop);
    }
    const bool looping = loop != nullptr && *loop;
    if (engine::Trace& trace = scene.GetEngine().GetTrace(); trace.Enabled()) {
        trace.Write("sound", {{"type", SoundTypeName(sound)}, {"volume", volume}, {"loop", looping}});
    }
    if (!looping) {
        // The extra 0.1 seconds keep the object past the clip's end: a 2 second clip goes after
        // 2.1.
        scene.Destroy(object, clip->lengthSeconds + 0.1f);
    }
}

void SoundManager::PlaySound(engine::Scene& scene, SoundType sound) {
    // The short form leaves the loop flag alone.
    Play(scene, sound, 1.0f, nullptr);
}

void SoundManager::PlaySound(engine::Scene& scene, SoundType sound, float volume, bool loop) {
    Play(scene, sound, volume, &loop);
}
