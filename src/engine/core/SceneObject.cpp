/*
 * Turns each node's local position, rotation and scale into world values, and its own flags and
 * those of its ancestors into an activity answer, both worked out on request and cached. A change
 * to a local value or parent goes through LocalChanged, which marks the subtree stale; the next
 * World call then refreshes from the topmost stale ancestor down. Activity is cached against the
 * scene's hierarchy version instead, so code that changes a parent or active flag must bump that
 * version before asking again.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/EulerAngles.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

// Defined here, where Component is a complete type, because destroying the unique_ptrs in
// _components needs it.
SceneObject::~SceneObject() = default;

void SceneObject::DetachFromParent() {
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
        _scene->HierarchyChanged();
        LocalChanged();
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    // Refusing itself or a descendant as parent keeps the tree free of cycles, which would make
    // the walks up through _parent endless.
    if (parent == _parent || parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) {
        return;
    }
    // These are read before detaching because they depend on the old parent chain.
    const bool wasActive = ActiveInHierarchy();
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    DetachFromParent();
    _parent = parent;
    // Bumped again because DetachFromParent does nothing for a top-level object, and the activity
    // cached just above must not survive the move.
    _scene->HierarchyChanged();
    if (parent != nullptr) {
        parent->_children.push_back(this);
    }
    LocalChanged();
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        // Divides out the new parent's scale per axis: world scale 6 under a parent of 2 gives
        // local 3. On an axis where the parent is 0, the world value is stored undivided.
        const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(parentScale.x != 0.0f ? scale.x / parentScale.x : scale.x,
                                parentScale.y != 0.0f ? scale.y / parentScale.y : scale.y,
                                parentScale.z != 0.0f ? scale.z / parentScale.z : scale.z));
    }
    if (!wasActive && ActiveInHierarchy()) {
        _scene->ObjectActivated(*this);
    }
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = _parent; p != nullptr; p = p->_parent) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetLocalRotation(glm::quat rotation) {
    AssignRotation(glm::normalize(rotation));
}

// The comparison is exact, so q and -q count as different though they turn the same way.
void SceneObject::AssignRotation(glm::quat rotation) {
    if (rotation != _localRotation) {
        _localRotation = rotation;
        LocalChanged();
    }
}

glm::vec3 SceneObject::LocalEulerAngles() const {
    return EulerFromQuat(_localRotation);
}

void SceneObject::SetLocalEulerAngles(glm::vec3 degrees) {
    AssignRotation(QuatFromEuler(degrees));
}

// Applied to a point, this scales first, then rotates, then translates.
glm::mat4 SceneObject::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

const SceneObject::WorldCache& SceneObject::World() const {
    if (!_worldStale) {
        return _world;
    }
    // The parent is refreshed first, so a fresh object never sits under a stale one, which
    // MarkWorldStale relies on to stop early.
    const WorldCache* parent = _parent != nullptr ? &_parent->World() : nullptr;
    const std::uint64_t parentStamp = parent != nullptr ? parent->stamp : 0;
    // Stamp 0 means never computed, as NextStamp starts at 1. If the parent went from stamp 7 to
    // 12, a child holding parentStamp 7 recomputes.
    if (_world.stamp != 0 && _world.localVersion == _localVersion && _world.parent == _parent &&
        _world.parentStamp == parentStamp) {
        _worldStale = false;
        return _world;
    }
    // The same products, in the same order, as walking up the hierarchy each time would take.
    const glm::mat4 local = LocalMatrix();
    _world.localToWorld = parent != nullptr ? parent->localToWorld * local : local;
    _world.rotation = parent != nullptr ? glm::normalize(parent->rotation * _localRotation) : _localRotation;
    _world.scale = parent != nullptr ? parent->scale * _localScale : _localScale;
    _world.localVersion = _localVersion;
    _world.parent = _parent;
    _world.parentStamp = parentStamp;
    _world.stamp = _scene->NextStamp();
    _worldStale = false;
    return _world;
}

void SceneObject::MarkWorldStale() {
    _worldStale = true;
    for (SceneObject* child : _children) {
        if (!child->_worldStale) {
            child->MarkWorldStale();
        }
    }
}

glm::mat4 SceneObject::LocalToWorld() const {
    return World().localToWorld;
}

glm::vec3 SceneObject::Position() const {
    return _parent != nullptr ? glm::vec3(_parent->LocalToWorld() * glm::vec4(_localPosition, 1.0f))
                              : _localPosition;
}

// With an unrotated top-level parent at x = 10 and scale 2, world x = 16 becomes local x = 3.
void SceneObject::SetPosition(glm::vec3 worldPosition) {
    SetLocalPosition(_parent != nullptr
                         ? glm::vec3(glm::inverse(_parent->LocalToWorld()) * glm::vec4(worldPosition, 1.0f))
                         : worldPosition);
}

glm::quat SceneObject::Rotation() const {
    return World().rotation;
}

void SceneObject::SetRotation(glm::quat worldRotation) {
    AssignRotation(_parent != nullptr ? glm::normalize(glm::inverse(_parent->Rotation()) * worldRotation)
                                      : glm::normalize(worldRotation));
}

glm::vec3 SceneObject::EulerAngles() const {
    return EulerFromQuat(Rotation());
}

void SceneObject::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(QuatFromEuler(degrees));
}

glm::vec3 SceneObject::LossyScale() const {
    return World().scale;
}

// Walks up on each call with no cache, so changing the flag needs no version bump.
bool SceneObject::RunsWhilePaused() const {
    for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
        if (o->_runsWhilePaused) {
            return true;
        }
    }
    return false;
}

bool SceneObject::ActiveInHierarchy() const {
    // Asked for every body and element every frame, while activity rarely changes: the walk up
    // is remembered until any object's activity, parent or life changes.
    const std::uint64_t version = _scene->HierarchyVersion();
    if (_activeVersion == version) {
        return _activeInHierarchy;
    }
    // A destroyed object is inactive whatever its flags; otherwise the walk ends at the first
    // inactive node.
    bool active = !_destroyed;
    for (const SceneObject* o = this; o != nullptr && active; o = o->_parent) {
        active = o->_activeSelf;
    }
    _activeInHierarchy = active;
    _activeVersion = version;
    return active;
}

void SceneObject::SetActive(bool active) {
    if (active == _activeSelf) {
        return;
    }
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    _scene->HierarchyChanged();
    // False when an ancestor is still inactive, so switching on a child there activates nothing
    // yet.
    if (!wasActive && ActiveInHierarchy()) {
        _scene->ObjectActivated(*this);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Owner and list are set before the scene is told, since creation may run inside
    // ComponentAttached.
    ref._object = this;
    _components.push_back(std::move(component));
    ComponentsChanged();
    _scene->ComponentAttached(ref);
}

bool SceneObject::IsUsable(const Component& component) {
    return !component.IsDestroyed();
}

void SceneObject::RemoveComponent(Component& component) {
    _scene->DestroyComponentNow(component);
}

} // namespace engine
