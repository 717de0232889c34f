#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace meshkit {

// How far a triangle soup is from a closed surface, once positions closer than the weld
// tolerance count as one point (cut points computed from the two triangles of an edge differ
// by rounding).
struct Closure {
    std::size_t triangles = 0;
    // Directed edges u→v not matched by an edge v→u (edges from a point to itself skipped).
    std::size_t unmatchedEdges = 0;
    // Edges used by other than exactly one triangle each way: 0 for a clean two-manifold.
    std::size_t irregularEdges = 0;

    bool Closed() const { return unmatchedEdges == 0; }
};

// vertices with one index list per sub-mesh, every three indices a triangle.
Closure CheckClosure(const std::vector<glm::vec3>& vertices,
                     const std::vector<std::vector<std::int32_t>>& triangles, float weldTolerance);

// The volume a closed, outward-facing surface holds (negative when it faces inward).
double SignedVolume(const std::vector<glm::vec3>& vertices,
                    const std::vector<std::vector<std::int32_t>>& triangles);

// A weld tolerance for a mesh of this extent: a millionth of its bounding box's diagonal.
float WeldToleranceFor(const std::vector<glm::vec3>& vertices);

} // namespace meshkit
