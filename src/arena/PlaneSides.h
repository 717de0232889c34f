#pragma once

#include "engine/core/Plane.h"

#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <vector>

// Which side of a plane each vertex of a part lies on, and the box of each side's vertices.
struct PlaneSides {
    // A box grown from the zero box at the origin as PartMesh grows its own: a coordinate is
    // replaced only by a strictly lesser (greater) one and never by a NaN, so the box does not
    // depend on the order of its points or on how often each comes.
    struct Box {
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};

        // Inline: the cut grows a box by each of its cut points.
        void Grow(glm::vec3 point) {
            // glm::min(box, point) takes point only when it is less, as PartMesh's growing does.
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        void Grow(const Box& other) {
            low = glm::min(low, other.low);
            high = glm::max(high, other.high);
        }
    };

    // The vertices on the plane's positive side, and the rest.
    Box front;
    Box back;
    // Whether a coordinate is a NaN. Then a part's box is not its vertices' box: growing by a
    // triangle, a NaN in its second corner hides its third corner's coordinate.
    bool anyNaN = false;

    // Sets inFront[v] to 1 for each vertex on the positive side (Plane::GetSide), else 0, and
    // grows each side's box over its vertices; inFront is resized to the number of positions.
    static PlaneSides Sort(const engine::Plane& plane, const std::vector<glm::vec3>& positions,
                           std::vector<std::uint8_t>& inFront);
};
