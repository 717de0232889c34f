#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

// Turns a horizontal swipe of the first touch (a mouse drag counts as one) into a glide of the
// flag strip by one flag: left moves to the next flag, right to the previous, within 0..4. While
// idle, the Right and Left arrow keys start the same glides as a swipe left and a swipe right.
class FlagScroll : public engine::Component {
public:
    static constexpr std::int32_t LastIndex = 4;
    static constexpr float SwipeThresholdPixels = 5.0f;
    static constexpr float LimitMarginPixels = 50.0f;

    // The strip: flags side by side along its local x; moved through its local position.
    engine::WeakRef<engine::SceneObject> _panel;
    // Strip units between neighbouring flags; one glide moves the strip exactly this far.
    float _flagSize = 150.0f;
    // Glide speed, strip units per second.
    float _speed = 150.0f;
    // Touches not more than 50 screen pixels above this marker's y are ignored.
    engine::WeakRef<engine::SceneObject> _limitTransform;

    std::int32_t Index() const { return _index; }
    bool Moving() const { return _move; }

protected:
    void OnFrame() override;

private:
    // dx > 0: the finger moved right, towards the previous flag. Ignored past either end.
    void StartGlide(float dx);
    void Glide();

    glm::vec2 _pressPos{0.0f};
    glm::vec3 _direction{0.0f};
    bool _move = false;
    glm::vec3 _pos{0.0f};
    std::int32_t _index = 0;
};
