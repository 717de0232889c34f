#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The plane n·p + d = 0. A point is on its positive side when n·p + d > 0, strictly. A plane
// made from a direction too short to normalise has the zero normal and no positive side.
struct Plane {
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    // v / |v|, or the zero vector when |v| is at most 0.00001.
    static glm::vec3 Normalized(glm::vec3 v) {
        const float length = glm::length(v);
        return length > 0.00001f ? v / length : glm::vec3(0.0f);
    }
    // Through point, facing direction.
    static Plane Through(glm::vec3 point, glm::vec3 direction) {
        const glm::vec3 n = Normalized(direction);
        return {n, -glm::dot(n, point)};
    }
    // Through a, b and c, facing (b − a) × (c − a).
    static Plane Through(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        return Through(a, glm::cross(b - a, c - a));
    }

    float SignedDistance(glm::vec3 point) const { return glm::dot(normal, point) + distance; }
    bool GetSide(glm::vec3 point) const { return SignedDistance(point) > 0.0f; }
};

} // namespace engine
