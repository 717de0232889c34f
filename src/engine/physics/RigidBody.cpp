/*
 * Forwards a body's velocities to the physics world and gathers forces and torques on the
 * component itself. Pushes made between steps add up in two running sums, which have to be cleared
 * once applied or they would act again. Without a world the velocity getters give zero.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

void RigidBody::OnCreate() {
    _world = GetEngine().PhysicsOrNull();
    if (_world != nullptr) {
        _world->AddBody(*this);
    }
}

void RigidBody::OnDestroyed() {
    if (_world != nullptr) {
        _world->RemoveBody(*this);
        _world = nullptr;
    }
}

glm::vec3 RigidBody::Velocity() const {
    return _world != nullptr ? _world->Velocity(*this) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
    if (_world != nullptr) {
        _world->SetVelocity(*this, velocity);
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    return _world != nullptr ? _world->AngularVelocity(*this) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(glm::vec3 velocity) {
    if (_world != nullptr) {
        _world->SetAngularVelocity(*this, velocity);
    }
}

// With steps of 1/60 second, an impulse of 2 is stored as a force of 120.
void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
    if (_kinematic) {
        return;
    }
    // An impulse is stored as the force that gives the same change over one fixed step.
    _pendingForce += mode == ForceMode::Impulse ? force / PhysicsWorld::FixedStepSeconds : force;
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (_kinematic) {
        return;
    }
    _pendingTorque += mode == ForceMode::Impulse ? torque / PhysicsWorld::FixedStepSeconds : torque;
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode) {
    if (_kinematic) {
        return;
    }
    const glm::vec3 scaled = mode == ForceMode::Impulse ? force / PhysicsWorld::FixedStepSeconds : force;
    _pendingForce += scaled;
    // The lever arm starts at the object's origin: a force (0, 10, 0) applied one unit along x
    // adds torque (0, 0, 10), and one aimed through the origin adds none.
    _pendingTorque += glm::cross(worldPosition - Object().Position(), scaled);
}

void RigidBody::AddExplosionForce(float strength, glm::vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (_kinematic || radius <= 0.0f) {
        return;
    }
    const glm::vec3 position = Object().Position();
    // The upward modifier moves the centre down, so the push gains an upward part.
    const glm::vec3 effectiveCentre = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
    // With radius 10, centre (0, 0, 0), upwardsModifier 4 and a body at (3, 0, 0), the offset is
    // (3, 4, 0) and the distance 5. Strength 100 then gives the force (30, 40, 0).
    const glm::vec3 offset = position - effectiveCentre;
    const float distance = glm::length(offset);
    if (glm::length(position - centre) > radius) {
        return;
    }
    // Linear fall-off: full strength at the centre, nothing at the radius.
    const float falloff = 1.0f - std::min(distance / radius, 1.0f);
    // Too close to the centre there is no usable direction to divide out, so the push goes
    // straight up.
    const glm::vec3 direction = distance > 1e-5f ? offset / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * strength * falloff, mode);
}

} // namespace engine
