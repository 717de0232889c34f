#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>

namespace engine {

// The game's one source of uniform random numbers; seedable for repeatable runs.
class Random {
public:
    explicit Random(std::uint64_t seed) : _generator(seed) {}

    void Seed(std::uint64_t seed) { _generator.seed(seed); }

    // Integer from minInclusive up to but not including maxExclusive; minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float from a to b, both ends included.
    float Range(float a, float b);
    // Float in [0, 1], both ends included.
    float Value();
    // A uniformly distributed point on the unit sphere.
    glm::vec3 OnUnitSphere();

private:
    std::mt19937_64 _generator;
};

} // namespace engine
