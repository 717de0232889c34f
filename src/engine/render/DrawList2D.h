#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Image.h"

#include <vector>

namespace engine {

// One textured or plain quad of the interface, in window points (origin top left, y down): the
// units of mouse positions and of PlatformEvents::WindowWidth(). The renderer scales points to
// drawable pixels, so the interface stays sharp and the same size on high-DPI screens.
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

// The interface of one frame, back to front; drawn over the 3D scene. The engine holds it
// (Engine::DrawList()), empties it as each frame begins and hands it to the renderer: components
// may append their own quads in their frame steps, and the interface step appends its elements
// on a frame that is drawn.
struct DrawList2D {
    std::vector<Quad2D> quads;
};

} // namespace engine
