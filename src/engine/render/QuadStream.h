#pragma once

#include "engine/render/GlApi.h"
#include "engine/render/QuadVertex.h"

#include <vector>

namespace engine {

// A stream of quad vertices on the GPU: refilled whole once per use, so a draw never waits on the
// last one. In the renderer's GL context.
struct QuadStream {
    GLuint vao = 0;
    GLuint buffer = 0;

    void Create();
    void Destroy();
    // Binds the stream with these vertices in it.
    void Fill(const std::vector<QuadVertex>& vertices);
};

} // namespace engine
