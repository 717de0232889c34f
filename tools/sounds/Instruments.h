#pragma once

#include "Dsp.h"

#include <cstdint>

// Voices for the music loops. Each returns one note from its onset until it has died away (the last
// sample is exactly zero), so the sequencer can drop notes anywhere, including across the loop point.
namespace brainfall::sound::instruments {

// Pitched voices; gate is how long the key is held, in seconds.
Signal pluckBass(double hz, double gate);
Signal marimba(double hz);
Signal glassBell(double hz);
Signal glassPad(double hz, double gate, std::uint64_t seed);
Signal subBass(double hz, double gate);
Signal reedOrgan(double hz, double gate);
Signal tuba(double hz, double gate);
Signal brassStab(double hz, double gate);
Signal reedLead(double hz, double gate);
Signal woodBlock(double hz);

// Percussion; the seed varies the noise so repeated hits don't sound machine-gunned.
Signal kick(double decay);
Signal snare(std::uint64_t seed, double decay);
Signal clap(std::uint64_t seed);
Signal hat(std::uint64_t seed, double decay);
Signal shaker(std::uint64_t seed);
Signal rimTick(double hz);

} // namespace brainfall::sound::instruments
