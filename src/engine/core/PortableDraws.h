#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Uniform draws from a 64-bit Mersenne Twister made the way GCC's standard library makes them
// (std::uniform_int_distribution, std::generate_canonical), written out: the standard fixes the
// generator's numbers but not how a distribution turns them into draws, and the browser build's
// library does it another way. With these, a seed plays the same match in every build.

// An integer in [0, range), range > 0 (Lemire's nearly divisionless method).
std::uint64_t DrawBelow(std::mt19937_64& generator, std::uint64_t range);
// An integer in [low, high], low <= high.
std::int64_t DrawBetween(std::mt19937_64& generator, std::int64_t low, std::int64_t high);
// A double in [0, 1).
double DrawUnit(std::mt19937_64& generator);

} // namespace engine
