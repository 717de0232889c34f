#pragma once

#include "engine/core/Colour.h"
#include "engine/render/Image.h"

#include <vector>

namespace engine {

// One textured or plain quad of the interface, in window pixels (origin top left, y down).
struct Quad2D {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    ImagePtr image; // null: a plain rectangle of the colour
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f}; // multiplies the image
    float rotationDegrees = 0.0f;          // about the quad's centre
};

// The interface of one frame, back to front; drawn over the 3D scene.
struct DrawList2D {
    std::vector<Quad2D> quads;
};

} // namespace engine
