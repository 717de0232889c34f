#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Image.h"
#include "engine/ui/Picture.h"

#include <memory>

namespace engine {

// How a surface looks: a colour, optionally multiplied by a texture, lit by the sun and the
// ambient light. Shared between renderers; change it and every user shows the change.
struct Material {
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    // The texture: image wins over picture; neither means a plain colour.
    ImagePtr image;
    Picture picture;
    // Blended by colour alpha (times texture alpha), drawn after the opaque surfaces, casts no shadow.
    bool transparent = false;
    // Unlit surfaces ignore the lights (sky domes, glowing signs).
    bool unlit = false;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(Colour colour, bool transparent = false) {
    auto material = std::make_shared<Material>();
    material->colour = colour;
    material->transparent = transparent;
    return material;
}

} // namespace engine
