#pragma once

#include "Wav.h"

// Scene music: stereo loops that the engine plays back-to-back forever.
namespace brainfall::sound {

inline constexpr double kMusicPeakDb = -6.0;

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
