#pragma once

#include "engine/core/Component.h"

// In a window wider than tall the level's panels stand at the right: the camera on the same
// object then shows what it looks at (the challenger) in the middle of the part left free on the
// left, by shifting its picture; upright, the picture is centred as usual.
class LandscapeFraming : public engine::Component {
public:
    // Where the free part's middle lies, in normalised device units (-1 left or bottom edge, 1 right
    // or top edge): left of the panels, and a little low, so the name plate clears the banner.
    float _landscapeCentreX = -0.55f;
    float _landscapeCentreY = -0.2f;

protected:
    void OnCreate() override { Frame(); }
    void OnFrame() override { Frame(); }

private:
    void Frame();
};
