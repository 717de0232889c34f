#pragma once

#include "arena/BasePlatform.h"
#include "engine/core/WeakRef.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class SceneObject;
}

// A trapdoor: two floor halves that slide apart along the parent's x axis when sprung, stay
// open for 1 s, slide back, and 1 s after closing hand the turn on. Plays Flop when sprung.
class GatePlatform : public BasePlatform {
public:
    // Both required (without either the trapdoor stays shut, logged once, and a springing only
    // hands the turn on 2 s later); their positions are read and written relative to their parent.
    engine::WeakRef<engine::SceneObject> _gateLeft;
    engine::WeakRef<engine::SceneObject> _gateRight;
    // Easing rate per second: each frame the halves cover Δt × speed (at most all) of what is left.
    float _gateSpeed = 1.0f;
    // How far each half slides, in the parent's units.
    float _distance = 3.0f;
    // Easing curve keys (time, value) kept for the scene's tuning; the motion does not read it.
    std::vector<glm::vec2> _acceleration;

    static constexpr Springing Springs{"GatePlatform", "the trap opens", "you fall", "falls"};

    void OnStart() override;
    void OnUpdate() override;
    void ActivatePlatform() override;

private:
    void CloseGate();
    // False, logging it once, when either half is unset or gone.
    bool HasHalves();

    bool _gateOpen = false;
    bool _closeAnimActive = false;
    bool _reportedMissingHalf = false;
    glm::vec3 _gateLeftInitPos{0.0f};
    glm::vec3 _gateRightInitPos{0.0f};
    glm::vec3 _gateLeftTarget{0.0f};
    glm::vec3 _gateRightTarget{0.0f};
};
