#pragma once

#include "engine/render/GlApi.h"

namespace engine {

// The framebuffers the passes draw into, in the renderer's GL context.

// One depth map of the sun and the framebuffer that draws into it.
struct ShadowLayer {
    GLuint texture = 0;
    GLuint framebuffer = 0;

    // Square, size texels a side; false when the driver cannot make it complete.
    bool Create(int size);
    void Destroy();
};

// The frame as last drawn, kept between frames so the next one draws only what changed, and
// copied to the target each frame (a window's back buffer is undefined after a swap). Its colour
// is a texture, sampled texel for texel by the copy.
struct SceneTarget {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    // Made or remade at this size; false (and nothing made) when the driver cannot.
    bool Fit(int w, int h);
    void Destroy();
};

} // namespace engine
