#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class UiRect;
}

// Places interface elements one way in a window taller than wide (or square) and another in a
// wider one, as the window turns: a card that stands as a column upright and lies as a row.
class OrientationLayout : public engine::Component {
public:
    struct Placement {
        engine::WeakRef<engine::UiRect> rect;
        glm::vec2 upright{0.0f};
        glm::vec2 uprightSize{0.0f};
        glm::vec2 wide{0.0f};
        glm::vec2 wideSize{0.0f};
    };
    // Set in the scene: every element that moves, with its anchored position and size each way.
    std::vector<Placement> _placements;

    bool Wide() const { return _wide; }

protected:
    void OnCreate() override { Place(true); }
    void OnFrame() override { Place(false); }

private:
    // Applies the placements when the window's shape has changed (or always, the first time).
    void Place(bool always);

    bool _wide = false;
};
