/*
 * Registers a joint with the physics world while it lives, and records which body it connects.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void Joint::SetConnectedBody(RigidBody* body) {
    _connectedBody = WeakRef<RigidBody>(body);
    // Kept apart from the weak reference, so a destroyed body can be told from none being asked
    // for.
    _wantsBody = body != nullptr;
    Changed();
}

void Joint::OnCreate() {
    _world = GetEngine().PhysicsOrNull();
    if (_world != nullptr) {
        _world->AddJoint(*this);
    }
}

void Joint::OnDestroyed() {
    if (_world != nullptr) {
        _world->RemoveJoint(*this);
        _world = nullptr;
    }
}

} // namespace engine
