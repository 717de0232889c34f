#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Scene;

// A perspective camera at its object's place, looking down its object's -z axis (y up).
class Camera : public Component {
public:
    float fieldOfViewDegrees = 60.0f; // vertical
    float nearPlane = 0.1f;           // metres
    float farPlane = 200.0f;
    // World-space canvases seen by this camera are drawn this much larger than their true size:
    // a camera set further back keeps labels as readable as a near one's.
    float worldCanvasScale = 1.0f;
    // The background: a vertical gradient from the top colour to the bottom colour.
    Colour clearTop{0.45f, 0.74f, 0.98f, 1.0f};
    Colour clearBottom{0.80f, 0.92f, 1.0f, 1.0f};
    // Moves the picture across the screen, in normalised device units (2 is the screen's width):
    // what the camera looks at shows off centre, in the part of the screen panels leave free.
    glm::vec2 lensShift{0.0f, 0.0f};

    // The scene's main camera: the first active, enabled camera; null if there is none.
    static Camera* Main(const Scene& scene);

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point on the screen, in window pixels (origin top left), for a screen of that
    // size; z is the distance in front of the camera (negative: behind).
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;
};

} // namespace engine
