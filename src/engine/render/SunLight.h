#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"

namespace engine {

// The scene's sun: parallel light along its object's -z axis, with soft shadows, plus the
// ambient light that fills every shadow. The first active, enabled one lights the scene; with
// none the scene is lit by a default sun from above.
class SunLight : public Component {
public:
    Colour colour{1.0f, 0.97f, 0.90f, 1.0f};
    float intensity = 0.72f;
    // Ambient from the sky above and the ground below, blended by the surface's facing.
    Colour ambientSky{0.52f, 0.57f, 0.68f, 1.0f};
    Colour ambientGround{0.42f, 0.40f, 0.38f, 1.0f};
    // How dark a full shadow is: 0 none, 1 only ambient left.
    float shadowStrength = 0.75f;
    // Half the side of the square of the world the shadow map covers, centred before the camera.
    float shadowRange = 12.0f;
};

} // namespace engine
