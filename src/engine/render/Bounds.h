#pragma once

#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box: centre and half-extents (so the size is twice the extents).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    // Grown by amount on every side.
    Bounds Expanded(float amount) const { return {center, extents + glm::vec3(amount)}; }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace engine
