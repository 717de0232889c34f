#pragma once

#include "engine/render/DrawState.h"
#include "engine/render/GlApi.h"

#include <string>

namespace engine {

// The renderer's shader programs, built in its GL context from the sources in Shaders.h, their
// uniforms found once. Build returns false with the driver's log added to error.

// The lit surface program, in variants chosen by defines (textured, lit at the corners).
struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, viewProjection = -1, lightViewProjection = -1, lightDirection = -1;
    GLint sunColour = -1, ambientSky = -1, ambientGround = -1, shadowStrength = -1, shadowTexel = -1;
    GLint cameraPosition = -1, fogColour = -1, fogStart = -1, fogEnd = -1, colour = -1, unlit = -1;

    bool Build(bool gles, const char* defines, std::string& error);
    // The program in use: its uniforms set from the view's draw state (texture unit 1: the shadow map).
    void SetView(const ViewDrawState& view) const;
    // The program in use: where the item stands, and a sub-mesh's material (its texture bound
    // by the caller to unit 0).
    void SetPlace(const glm::mat4& model) const;
    void SetMaterial(const MaterialDrawState& material) const;
};

// Quads of vertices already in clip space or taken there by one transform; textured or plain.
struct QuadProgram {
    GLuint id = 0;
    GLint transform = -1;

    bool Build(bool gles, const char* defines, std::string& error);
};

// Depth only: the shadow map's casters.
struct DepthProgram {
    GLuint id = 0;
    GLint model = -1;
    GLint viewProjection = -1;

    bool Build(bool gles, std::string& error);
};

} // namespace engine
