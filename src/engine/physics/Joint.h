#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

class PhysicsWorld;
class RigidBody;

// A joint ties the rigid body on its own object to a connected body, or to the world where it
// stands when no body is connected. The relative placement is taken when the joint joins the
// simulation (or is connected anew). A joint whose connected body has been destroyed holds
// nothing. Removing the joint component frees the bodies; their objects stay.
class Joint : public Component {
public:
    RigidBody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    // True when a body was connected and has since been destroyed.
    bool LostConnectedBody() const { return _wantsBody && !_connectedBody; }
    // Counts changes to the joint's settings, so the world knows when to rebuild it.
    std::uint32_t Revision() const { return _revision; }

protected:
    void Changed() { ++_revision; }
    void OnCreate() override;
    void OnDestroyed() override;

private:
    WeakRef<RigidBody> _connectedBody;
    bool _wantsBody = false;
    std::uint32_t _revision = 0;
    PhysicsWorld* _world = nullptr;
};

// Holds the two bodies in their relative position and rotation.
class FixedJoint : public Joint {};

// Lets the two bodies turn about one axis through an anchor point, both in the own object's
// local space; optional limits on the angle, in degrees from the placement at connection.
class HingeJoint : public Joint {
public:
    glm::vec3 Anchor() const { return _anchor; }
    void SetAnchor(glm::vec3 anchor) {
        _anchor = anchor;
        Changed();
    }
    glm::vec3 Axis() const { return _axis; }
    void SetAxis(glm::vec3 axis) {
        _axis = axis;
        Changed();
    }
    bool UsesLimits() const { return _useLimits; }
    float MinAngle() const { return _minAngle; }
    float MaxAngle() const { return _maxAngle; }
    void SetLimits(float minDegrees, float maxDegrees) {
        _useLimits = true;
        _minAngle = minDegrees;
        _maxAngle = maxDegrees;
        Changed();
    }
    void ClearLimits() {
        _useLimits = false;
        Changed();
    }

private:
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    bool _useLimits = false;
    float _minAngle = 0.0f;
    float _maxAngle = 0.0f;
};

} // namespace engine
