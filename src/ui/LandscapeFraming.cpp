/*
 * Sets the lens shift of the camera on the same object afresh each frame from the screen's shape,
 * so no turn event is needed.
 */
#include "ui/LandscapeFraming.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

void LandscapeFraming::Frame() {
    engine::Camera* camera = Object().GetComponent<engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    const bool landscape = engine::Canvas::IsLandscape(GetEngine().Interface().ScreenSize());
    camera->lensShift = landscape ? glm::vec2(_landscapeCentreX, _landscapeCentreY) : glm::vec2(0.0f);
}
