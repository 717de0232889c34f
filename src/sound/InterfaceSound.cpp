/*
 * Turns a sound's name into a clip path, plays the clip on a temporary object and leaves the scene
 * to destroy that object later.
 */
#include "sound/InterfaceSound.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <string>

std::string_view InterfaceSoundName(InterfaceSound sound) {
    switch (sound) {
    case InterfaceSound::LevelWin:
        return "LevelWin";
    case InterfaceSound::LevelLose:
        return "LevelLose";
    case InterfaceSound::BubbleAnswer:
        return "BubbleAnswer";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

void PlayInterfaceSound(engine::Scene& scene, InterfaceSound sound, float volume) {
    engine::AudioOutput* output = scene.GetEngine().AudioOrNull();
    if (output == nullptr) {
        return;
    }
    // The name is also the file's name, so changing one means changing the other.
    const engine::AudioClipPtr clip = output->LoadClip("Sounds/" + std::string(InterfaceSoundName(sound)));
    if (clip == nullptr) {
        return;
    }
    engine::SceneObject& object = scene.CreateObject("InterfaceSound");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetBus(engine::AudioBus::Effects);
    source.PlayOneShot(clip, volume);
    if (engine::Trace& trace = scene.GetEngine().GetTrace(); trace.Enabled()) {
        trace.Write("ui_sound", {{"name", InterfaceSoundName(sound)}, {"volume", volume}});
    }
    // The margin keeps the source alive past the clip's end: a 0.5 second clip gets 0.6.
    scene.Destroy(object, clip->lengthSeconds + 0.1f);
}
