#pragma once

#include "engine/core/Colour.h"

namespace engine {

class Scene;
struct DrawList2D;

// The renderer slot of the engine's frame. GlRenderer draws with OpenGL; RecordingRenderer draws
// nothing and keeps count. With no renderer nothing is drawn and no interface draw list is built.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Whether this frame is to be drawn; asked before the interface builds its draw list, which
    // only a drawn frame needs.
    virtual bool WantsFrame() = 0;
    // Draws the scene, then the interface over it and last the fader's cover, and shows the frame.
    // Called only in frames for which WantsFrame() said yes.
    virtual void Render(Scene& scene, const DrawList2D& interface, Colour cover) = 0;
};

} // namespace engine
