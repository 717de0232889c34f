#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <cstring>
#include <glm/vec2.hpp>

namespace engine {

// The rectangle of an interface element, laid out inside its parent's rectangle (or the canvas).
// Anchors are fractions (0..1) of the parent rect; with both equal the element keeps its size
// (sizeDelta) and sits at a fixed offset from that point; apart, it stretches with the parent and
// sizeDelta is added to the stretched size. The pivot (0..1 of the element) is the point placed at
// the anchored position and the point the object's rotation and scale turn about.
// The object's local position is the pivot's place in the parent's units: layout writes it, and a
// local position moved by other code (a tween, a scroller) is kept as the new anchored position.
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Whether the element's picture or text takes pointer hits in the interface raycast.
    bool raycastTarget = true;
    // Multiplies the alpha of this element and everything under it.
    float alpha = 1.0f;

    glm::vec2 AnchoredPosition() const {
        const glm::vec3 local = Object().LocalPosition();
        if (_placed && glm::vec2(local) != _written) {
            return glm::vec2(local) - _reference;
        }
        return _anchored;
    }
    void SetAnchoredPosition(glm::vec2 position) {
        _anchored = position;
        if (_placed) {
            _written = _reference + position;
            Object().SetLocalPosition({_written, Object().LocalPosition().z});
        }
    }

    // The laid-out rect in the element's own units, relative to its pivot: min corner and size.
    glm::vec2 RectMin() const { return _rectMin; }
    glm::vec2 RectSize() const { return _rectSize; }

    // Lays the element out in the parent's rect (min corner and size in the parent's units).
    void Place(glm::vec2 parentMin, glm::vec2 parentSize) {
        // Placed again in the same rect with the same settings, an element not moved since would
        // come out exactly as it is (most do, every frame): compared bit for bit, it is left.
        const Inputs inputs{parentMin, parentSize, anchorMin, anchorMax, pivot, sizeDelta};
        if (_placed && std::memcmp(&inputs, &_placedWith, sizeof(Inputs)) == 0 &&
            glm::vec2(Object().LocalPosition()) == _written) {
            return;
        }
        _placedWith = inputs;
        const glm::vec2 a0 = parentMin + anchorMin * parentSize;
        const glm::vec2 a1 = parentMin + anchorMax * parentSize;
        const glm::vec2 anchored = AnchoredPosition();
        _rectSize = a1 - a0 + sizeDelta;
        _rectMin = -pivot * _rectSize;
        _reference = a0 + (a1 - a0) * pivot;
        _anchored = anchored;
        _written = _reference + anchored;
        _placed = true;
        // Only a real move: an unchanged position keeps the object's world transform cached.
        if (glm::vec2(Object().LocalPosition()) != _written) {
            Object().SetLocalPosition({_written, Object().LocalPosition().z});
        }
    }

private:
    // What the last Place worked from.
    struct Inputs {
        glm::vec2 parentMin, parentSize, anchorMin, anchorMax, pivot, sizeDelta;
    };
    Inputs _placedWith{};
    glm::vec2 _anchored{0.0f};
    glm::vec2 _reference{0.0f};
    glm::vec2 _written{0.0f};
    glm::vec2 _rectMin{-50.0f};
    glm::vec2 _rectSize{100.0f};
    bool _placed = false;
};

} // namespace engine
