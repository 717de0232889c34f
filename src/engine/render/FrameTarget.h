#pragma once

#include "engine/render/ViewGeometry.h"

namespace engine {

// Where the renderer's frames go, in the GL context current while it draws: its size, and how a
// drawn frame is shown. The window is one (on the desktop, and in a page, where SDL's window is
// the page's canvas); the renderer knows no other.
class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    // The default framebuffer's size in pixels and the pixels one window point covers, now.
    virtual RenderTarget FrameSize() const = 0;
    // Shows what was drawn into the default framebuffer; its contents are undefined after.
    virtual void Present() = 0;
    // True when the context speaks GLES (a phone, a page's WebGL2): the shaders' dialect.
    virtual bool IsGles() const = 0;
};

} // namespace engine
