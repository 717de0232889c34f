/*
 * Keeps a collider registered with the engine's physics world from its creation until its
 * destruction; without a world both steps do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnCreate() {
    _world = GetEngine().PhysicsOrNull();
    if (_world != nullptr) {
        _world->AddCollider(*this);
    }
}

void Collider::OnDestroyed() {
    if (_world != nullptr) {
        _world->RemoveCollider(*this);
        _world = nullptr;
    }
}

} // namespace engine
