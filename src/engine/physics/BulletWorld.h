#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <memory>

namespace engine {

// The physics world on Bullet. Steps at PhysicsWorld::FixedStepSeconds from the time frames
// build up; dynamic bodies show a pose interpolated between the last two steps, kinematic
// bodies move smoothly to their object's pose across the steps of a frame. Bodies, colliders
// and joints of inactive objects are out of the simulation until their object is active again.
class BulletWorld final : public PhysicsWorld {
public:
    explicit BulletWorld(glm::vec3 gravity = glm::vec3(0.0f, -9.81f, 0.0f));
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void AddBody(RigidBody& body) override;
    void RemoveBody(RigidBody& body) override;
    void AddCollider(Collider& collider) override;
    void RemoveCollider(Collider& collider) override;
    void AddJoint(Joint& joint) override;
    void RemoveJoint(Joint& joint) override;

    glm::vec3 Velocity(const RigidBody& body) const override;
    void SetVelocity(RigidBody& body, glm::vec3 velocity) override;
    glm::vec3 AngularVelocity(const RigidBody& body) const override;
    void SetAngularVelocity(RigidBody& body, glm::vec3 velocity) override;

    void Step(float deltaSeconds) override;

    // Fixed steps run since the world was made.
    std::uint64_t StepCount() const;
    // Bodies and joints taking part in the simulation now.
    int SimulatedBodyCount() const;
    // Dynamic bodies that are not asleep: those each step moves.
    int AwakeBodyCount() const;
    int SimulatedJointCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
