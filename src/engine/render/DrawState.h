#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Image.h"
#include "engine/render/ChangedArea.h"

#include <cstdint>
#include <cstring>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <type_traits>

namespace engine {

struct GpuMesh;

// What the passes read to draw, and nothing else: each state both sets the uniforms and is
// hashed, byte for byte, into the changed-area key, so a field that is drawn cannot be missing
// from the key. Each is kept free of padding (checked below), since its bytes are the key.

// One sub-mesh's material as drawn.
struct MaterialDrawState {
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    // The texture bound (the material's image, else its picture's pixels); null for a plain colour.
    const Image* texture = nullptr;
    std::uint64_t textureVersion = 0;
    std::int32_t unlit = 0;
    std::int32_t transparent = 0;
};
static_assert(sizeof(MaterialDrawState) == 16 + 8 + 8 + 4 + 4, "hashed as its bytes: no padding");

// One mesh renderer as drawn: where, which mesh on the GPU (and which version of it), whether it
// goes through the see-through programs after the opaque surfaces, and whether it casts.
struct ItemDrawState {
    glm::mat4 model{1.0f};
    const GpuMesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    std::int32_t transparent = 0;
    std::int32_t castsShadows = 1;
};
static_assert(sizeof(ItemDrawState) == 64 + 8 + 8 + 4 + 4, "hashed as its bytes: no padding");

// The uniforms and colours one frame's view shares: the lit surfaces' camera, sun, fog and shadow
// lookups, the sky's colours, the interface's scale and the fader's cover.
struct ViewDrawState {
    glm::mat4 viewProjection{1.0f};
    glm::mat4 lightViewProjection{1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 sunColour{1.0f};
    glm::vec3 ambientSky{0.5f};
    glm::vec3 ambientGround{0.4f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 fogColour{0.0f}; // far things melt into the sky's horizon colour
    float shadowStrength = 0.75f;
    float shadowTexel = 0.0f; // one texel of the shadow map, in its uv
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    Colour skyTop;
    Colour skyBottom;
    Colour cover; // the fader's, over everything
    float pixelScale = 1.0f;
    std::int32_t hasCamera = 0;
};
static_assert(sizeof(ViewDrawState) == 2 * 64 + 6 * 12 + 4 * 4 + 3 * 16 + 4 + 4,
              "hashed as its bytes: no padding");

// Adds the bytes of a value to a key, in whole words (the last one padded with zeros).
template <typename T> void AddToKey(ChangedArea::Key& key, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::size_t at = key.size();
    key.resize(at + (sizeof(T) + 7) / 8, 0);
    std::memcpy(key.data() + at, &value, sizeof(T));
}

} // namespace engine
