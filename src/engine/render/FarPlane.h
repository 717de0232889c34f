#pragma once

#include "engine/render/GlApi.h"

namespace engine {

// Two triangles over the whole of clip space on its far plane (z = 1), their positions laid out
// as a mesh's are (three floats at the start of each vertex), so that a program drawing meshes
// draws it with the vertex stage it already has. In the renderer's GL context.
struct FarPlane {
    GLuint vao = 0;
    GLuint buffer = 0;

    void Create();
    void Destroy();
    // Draws it with the program and state in use; the vertex array binding is left at none.
    void Draw() const;
};

} // namespace engine
