#pragma once

#include "engine/core/Plane.h"

#include <glm/vec3.hpp>

// Where a plane crosses the edge of a triangle. The point is worked out from the edge's lesser end
// (by x, then y, then z), whichever triangle asks, and kept on the edge: two triangles sharing an
// edge, each seeing its own lone corner, then put the cut at the very same point. Worked out from
// the asking corner and unclamped, an edge nearly along the plane gave two points apart (or off the
// edge) and a crack in the piece.
struct EdgeCrossing {
    glm::vec3 position{0.0f};
    // The fraction of the way from the edge's first corner, 0 to 1 (NaN for a NaN corner).
    float t = 0.0f;

    // Where plane crosses the edge from a to b.
    static EdgeCrossing Of(const engine::Plane& plane, glm::vec3 a, glm::vec3 b);
    // Where plane crosses each of four edges, from[k] to to[k], side by side: each bit for bit
    // what Of gives, every input included (NaN and signed zeros, edges along the plane or of no
    // length). Four at once, so that their square roots and divisions overlap.
    static void OfFour(const engine::Plane& plane, const glm::vec3 (&from)[4], const glm::vec3 (&to)[4],
                       EdgeCrossing (&crossings)[4]);
};
