#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Joint;
class RigidBody;

// The physics slot of the engine's frame (Engine::SetPhysics), which the physics components talk
// to. Components register from their creation step and leave from their destroyed step; the world
// reads their settings at every step, so setters need no notification. The frame steps it after
// the first-frame steps. Without one, bodies keep their settings and nothing moves.
class PhysicsWorld {
public:
    // The simulation always advances in steps of this length, whatever the frame rate.
    static constexpr float FixedStepSeconds = 1.0f / 60.0f;

    virtual ~PhysicsWorld() = default;

    virtual void AddBody(RigidBody& body) = 0;
    virtual void RemoveBody(RigidBody& body) = 0;
    virtual void AddCollider(Collider& collider) = 0;
    virtual void RemoveCollider(Collider& collider) = 0;
    virtual void AddJoint(Joint& joint) = 0;
    virtual void RemoveJoint(Joint& joint) = 0;

    // World-space velocities (units and radians per second); zero for a body not simulated.
    virtual glm::vec3 Velocity(const RigidBody& body) const = 0;
    virtual void SetVelocity(RigidBody& body, glm::vec3 velocity) = 0;
    virtual glm::vec3 AngularVelocity(const RigidBody& body) const = 0;
    virtual void SetAngularVelocity(RigidBody& body, glm::vec3 velocity) = 0;

    // Advances by the fixed steps that fit into the time built up, then writes interpolated poses.
    virtual void Step(float deltaSeconds) = 0;
};

} // namespace engine
