#pragma once

#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <vector>

namespace test_support {

// The interface's quads with each nine-sliced element's pieces merged back into the one rectangle
// the element fills: its pieces come in a row, bottom-left corner first (u0 0, v1 1), all of one
// image and colour.
inline std::vector<engine::Quad2D> DrawnShapes(const engine::DrawList2D& list) {
    std::vector<engine::Quad2D> shapes;
    for (const engine::Quad2D& quad : list.quads) {
        if (!shapes.empty()) {
            engine::Quad2D& last = shapes.back();
            const bool piece = quad.image != nullptr && quad.image == last.image &&
                               quad.colour == last.colour && quad.rotationDegrees == last.rotationDegrees &&
                               !(quad.u0 == 0.0f && quad.v1 == 1.0f);
            if (piece) {
                const float x1 = std::max(last.x + last.width, quad.x + quad.width);
                const float y1 = std::max(last.y + last.height, quad.y + quad.height);
                last.x = std::min(last.x, quad.x);
                last.y = std::min(last.y, quad.y);
                last.width = x1 - last.x;
                last.height = y1 - last.y;
                last.u1 = std::max(last.u1, quad.u1);
                last.v1 = std::max(last.v1, quad.v1);
                continue;
            }
        }
        shapes.push_back(quad);
    }
    return shapes;
}

} // namespace test_support
