#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/RigidBody.h"

#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class SceneObject;
}

class CatapulPlatform;

// A catapult's arm. Once triggered it frees its rope's links and swings about its pivot at a
// constant speed towards upright; within 1° of the target angle it stops and, 0.1 s later, has
// its platform let go of the body. A step that would pass the target ends on it.
class CatapultMast : public engine::Component {
public:
    // Swing speed in degrees per second.
    float _speed = 0.0f;
    // The world Euler Z angle in degrees (0 to 360) at which the swing ends; reachable only when it
    // lies between the starting angle and upright.
    float _targetAngle = 0.0f;
    // The swing has been started.
    bool _trigger = false;
    // Required: the pivot, by its world position.
    engine::WeakRef<engine::SceneObject> _rotationPoint;
    // Required: its children are the rope's links, each with a rigid body; the last is the anchor.
    engine::WeakRef<engine::SceneObject> _rope;
    // The platform owning the arm; set by that platform before its first frame.
    engine::WeakRef<::CatapulPlatform> CatapulPlatform;

    // Starts the swing.
    void Activate() { _trigger = true; }

    // Signed shortest angle from angle1 to angle2 in degrees, in [-180, 180).
    static float AngleDifference(float angle1, float angle2);

    // The arm's angular velocity on its last turning frame, in radians per second about a world
    // axis; zero until it has turned. Kept while the arm rests, for the release.
    glm::vec3 SwingAngularVelocity() const { return _swingAngularVelocity; }
    // The velocity the swing gave a point carried by the arm at that world position.
    glm::vec3 SwingVelocityAt(glm::vec3 worldPosition) const;

protected:
    // Collects the links to free: every child of the rope but the last.
    void OnCreate() override;
    void OnFrame() override;

private:
    void BreakConnection();

    std::vector<engine::WeakRef<engine::RigidBody>> _ropeChainList;
    bool _ropeActive = false;
    glm::vec3 _swingAngularVelocity{0.0f};
    glm::vec3 _swingPivot{0.0f};
};
