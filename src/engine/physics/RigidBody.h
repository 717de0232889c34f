#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

enum class ForceMode { Force, Impulse };

// Which motions of a body physics may not change; combine with |.
enum RigidBodyConstraints : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// A rigid body on a scene object. A kinematic body follows its object; a dynamic one is moved
// by the physics world. Without a physics world the settings are kept and forces do nothing.
class RigidBody : public Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float mass) { _mass = mass; }
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic) { _kinematic = kinematic; }
    unsigned Constraints() const { return _constraints; }
    void SetConstraints(unsigned constraints) { _constraints = constraints; }
    bool UsesGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }

    // Forces act on dynamic bodies at the next physics step; a world position adds torque.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode = ForceMode::Force);
    // A push away from centre that falls off with distance and stops at radius; upwardsModifier
    // lifts the apparent centre below the body. Kinematic bodies are not moved.
    void AddExplosionForce(float strength, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Forces asked for since the last physics step, summed (for the world and for tests).
    glm::vec3 PendingForce() const { return _pendingForce; }
    glm::vec3 PendingTorque() const { return _pendingTorque; }
    void ClearPending() {
        _pendingForce = glm::vec3(0.0f);
        _pendingTorque = glm::vec3(0.0f);
    }

private:
    float _mass = 1.0f;
    bool _kinematic = false;
    bool _useGravity = true;
    unsigned _constraints = FreezeNone;
    glm::vec3 _pendingForce{0.0f};
    glm::vec3 _pendingTorque{0.0f};
};

} // namespace engine
