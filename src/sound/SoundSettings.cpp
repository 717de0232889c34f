/*
 * Links each player switch to a preference key and an audio bus. ApplyStored carries the saved
 * values to the output at launch, Set updates the preference and the bus together, and IsOn asks
 * the output before it falls back to the store.
 */
#include "sound/SoundSettings.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

#include <string>

namespace {

constexpr int Off = 0;
constexpr int On = 1;
// Read back when the key holds no integer: neither On nor Off.
constexpr int NotAnInteger = -1;

engine::AudioBus BusOf(SoundSwitch which) {
    return which == SoundSwitch::Music ? engine::AudioBus::Music : engine::AudioBus::Effects;
}

// The switch says "on" where the bus says "muted", hence the negation. Without an audio output
// this does nothing, and Set has still stored the value.
void Apply(engine::Engine& engine, SoundSwitch which, bool on) {
    if (auto* audio = engine.AudioOrNull()) {
        audio->SetBusMuted(BusOf(which), !on);
    }
}

} // namespace

std::string_view SoundSettings::Key(SoundSwitch which) {
    return which == SoundSwitch::Music ? "MusicOn" : "SoundsOn";
}

void SoundSettings::ApplyStored(engine::Engine& engine) {
    engine::PreferenceStore& preferences = engine.Preferences();
    for (SoundSwitch which : {SoundSwitch::Music, SoundSwitch::Sounds}) {
        const std::string_view key = Key(which);
        bool on = true;
        if (preferences.HasKey(key)) {
            // The fallback of -1 fails the test below, so a value of the wrong type is handled
            // like a stored 7: a warning, and the switch stays on.
            const int stored = preferences.GetInt(key, NotAnInteger);
            if (stored == Off || stored == On) {
                on = stored == On;
            } else {
                // Left as it is: the next switch by the player writes a good value over it.
                engine.GetLog().Warning("Preference " + std::string(key) +
                                        " is neither 0 nor 1; reading it as on");
            }
        }
        Apply(engine, which, on);
    }
}

bool SoundSettings::IsOn(engine::Engine& engine, SoundSwitch which) {
    if (auto* audio = engine.AudioOrNull()) {
        return !audio->BusMuted(BusOf(which));
    }
    // Comparing with Off rather than On lets a malformed value read as on, as it does in
    // ApplyStored.
    return engine.Preferences().GetInt(Key(which), On) != Off;
}

void SoundSettings::Set(engine::Engine& engine, SoundSwitch which, bool on) {
    engine.Preferences().SetInt(Key(which), on ? On : Off);
    Apply(engine, which, on);
}
