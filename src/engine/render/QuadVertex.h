#pragma once

namespace engine {

// One corner of a quad: position (clip space, or window points under a transform), texture
// coordinates and colour.
struct QuadVertex {
    float x, y, z, w;
    float u, v;
    float r, g, b, a;
};

} // namespace engine
