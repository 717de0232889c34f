#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

// Spins its object at a constant rate about the object's own axes.
class Rotate : public engine::Component {
public:
    // Rate multiplier.
    float speed = 0.0f;
    // Degrees per second about the local axes at speed 1, applied as Euler angles.
    glm::vec3 eulerAngles{0.0f};

protected:
    void OnFrame() override;
};
