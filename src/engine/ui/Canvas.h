#pragma once

#include "engine/core/Component.h"

#include <cmath>
#include <glm/vec2.hpp>

namespace engine {

// A screen-space interface root, on a top-level object. Its children with a UiRect are laid out
// in reference units: the canvas is scaled so the reference resolution fits the window, blending
// the width and height ratios in log space by matchWidthOrHeight (0: match width, 1: height), so
// a window twice the reference size in both directions draws everything twice as large. The
// canvas object sits at the screen's bottom-left corner, so world positions of its elements are
// screen pixels (origin bottom left, y up) - the space of touches and of the raycast.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order (equal orders in creation order); higher ones take hits first.
    int sortOrder = 0;

    float ScaleFor(glm::ivec2 screen) const {
        const float w = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
        const float h = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
        return std::exp2(w + (h - w) * matchWidthOrHeight);
    }
    // The canvas rect in reference units at the last layout.
    glm::vec2 Size() const { return _size; }
    void SetLaidOutSize(glm::vec2 size) { _size = size; }

private:
    glm::vec2 _size{540.0f, 960.0f};
};

} // namespace engine
