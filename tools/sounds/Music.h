#pragma once

#include "Wav.h"

// Scene music: stereo loops that the engine plays back-to-back forever.
namespace brainfall::sound {

// The level manager plays the gate loop at volume 0.1 and the other two at 0.5. Each loop is
// mixed to kMusicPlayedLufs divided by its volume, so all three sound equally loud as played and
// the loudness does not jump from level to level.
inline constexpr double kGateMusicVolume = 0.1;
inline constexpr double kIceMusicVolume = 0.5;
inline constexpr double kCatapultMusicVolume = 0.5;
inline constexpr double kMusicPlayedLufs = -30.0;
inline constexpr double kMusicCeilingDb = -1.0;

// The loudness a loop played at volume must have on its own.
double musicLufsAt(double volume);

struct LoopTiming {
    int bpm;
    int beatsPerBar;
    int bars;
};

// Each tempo gives a whole number of samples per beat and per 16th/triplet, so every bar line and
// the loop point land exactly on a sample.
inline constexpr LoopTiming kGateLoop{140, 4, 8};
inline constexpr LoopTiming kIceLoop{105, 3, 8};
inline constexpr LoopTiming kCatapultLoop{147, 4, 8};

Audio makeGateSceneMusic();     // bouncy plucked bass, marimba tune, C major
Audio makeIceSceneMusic();      // airy glass pads and bells, light waltz beat, D major
Audio makeCatapultSceneMusic(); // swung oom-pah march with a toy reed lead, G major

} // namespace brainfall::sound
