#pragma once

#include "Wav.h"

// Loudness as listeners hear it: K-weighted mean square (a high shelf for the ear's presence
// boost, a high-pass below the bass), summed over channels, in LUFS. Peak levels alone let a
// buzzer sound 9 dB louder than a chime of the same peak.
namespace brainfall::sound {

// The loudest 400 ms (or the whole clip, if shorter): how loud a one-shot comes across.
double momentaryMaxLufs(const Audio& audio);
// The mean over one pass of a loop, filtered as if it had been playing before (no start-up edge).
double loopLufs(const Audio& audio);

} // namespace brainfall::sound
