#include "engine/core/Random.h"

#include "engine/core/PortableDraws.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    return static_cast<int>(DrawBetween(_generator, minInclusive, maxExclusive - 1));
}

float Random::Value() {
    // 2^24 + 1 equally likely steps, so both 0 and 1 can come up (a float has 24 bits of mantissa).
    constexpr std::uint32_t steps = 1u << 24;
    return static_cast<float>(DrawBelow(_generator, steps + 1)) / static_cast<float>(steps);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

glm::vec3 Random::OnUnitSphere() {
    // Uniform z and angle give a uniform point on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::vec3(r * std::cos(angle), r * std::sin(angle), z);
}

} // namespace engine
