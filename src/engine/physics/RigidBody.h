#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force, Impulse };

// Which motions of a body physics may not change; combine with |. Axes are world axes.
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
// Its shape is the colliders on the same object; its centre of mass is the object's origin.
// Settings may change at any time and take effect at the next physics step.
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
    // Damping of linear and angular velocity, as a fraction lost per second (0 to 1).
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag) { _angularDrag = angularDrag; }

    // Forces act on dynamic bodies at the next physics step; a world position adds torque.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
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

    // World-space velocities; zero while the body is not simulated.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    float _mass = 1.0f;
    bool _kinematic = false;
    bool _useGravity = true;
    unsigned _constraints = FreezeNone;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    glm::vec3 _pendingForce{0.0f};
    glm::vec3 _pendingTorque{0.0f};
    PhysicsWorld* _world = nullptr;
};

} // namespace engine
