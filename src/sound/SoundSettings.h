#pragma once

#include <string_view>

namespace engine {
class Engine;
}

// The player's two sound switches.
enum class SoundSwitch { Music, Sounds };

// The sound switches, kept with the save data under keys of their own (1 on, 0 off) and applied
// to the audio output: Music mutes the level music, Sounds every effect.
class SoundSettings {
public:
    SoundSettings() = delete;

    // The preference key of a switch.
    static std::string_view Key(SoundSwitch which);
    // At launch: reads both switches and applies them. A missing value reads as on; so does a
    // malformed one (anything but 0 or 1), with one log line.
    static void ApplyStored(engine::Engine& engine);
    // As the audio output applies it now (as stored, when there is no audio output).
    static bool IsOn(engine::Engine& engine, SoundSwitch which);
    // Stores the switch and applies it at once.
    static void Set(engine::Engine& engine, SoundSwitch which, bool on);
};
