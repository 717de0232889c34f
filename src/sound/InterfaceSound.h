#pragma once

#include <string_view>

namespace engine {
class Scene;
}

// The interface's own sounds, beside the match's twelve (SoundType), which stay as they are: the
// end cards' and the cue of an answer showing in an opponent's thought bubble. Synthesised with
// the others (Sounds/<name>.wav) and levelled as the effects are.
enum class InterfaceSound { LevelWin, LevelLose, BubbleAnswer };

// Plays an interface sound once on the effects bus (the player's "Sounds" switch silences it too)
// and writes a "ui_sound" trace record with its name. Silent when the clip cannot be had.
void PlayInterfaceSound(engine::Scene& scene, InterfaceSound sound, float volume = 1.0f);

// "LevelWin", "LevelLose", "BubbleAnswer".
std::string_view InterfaceSoundName(InterfaceSound sound);
