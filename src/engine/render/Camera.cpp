/*
 * Builds the view and projection matrices and chains them to place a world point on the screen.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::Main(const Scene& scene) {
    return scene.FindComponent<Camera>();
}

glm::mat4 Camera::ViewMatrix() const {
    // Scale is not part of a camera's view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), Object().Position()) * glm::mat4_cast(Object().Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const glm::mat4 shift = glm::translate(glm::mat4(1.0f), glm::vec3(lensShift, 0.0f));
    // Applied after the projection, the shift adds lensShift times w, so the divide by w moves
    // every depth equally.
    return shift * glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // NDC's y points up and the screen's down: ndc.y 1 gives 0, and -1 gives screenSize.y.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, -view.z};
}

} // namespace engine
