#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"
#include "engine/core/Image.h"

#include <glm/vec4.hpp>

namespace engine {

// An interface element showing pixels made in code (a generated image, a render), multiplied by
// its colour. Pictures of the resources folder use PictureWidget instead.
class ImageElement : public Component {
public:
    ImagePtr image;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1
    // Nine-slice: this many pixels at each edge of the image keep their size (one pixel per
    // element unit, at most half the element) while the rest stretches, so a small image of a
    // rounded shape draws any size with sharp corners. 0 stretches the whole image over uv.
    float sliceBorder = 0.0f;
};

} // namespace engine
