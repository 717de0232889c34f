#pragma once

#include "engine/core/WeakRef.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Scene;

// A node of the scene: a name, a place in the hierarchy, a transform and components.
// Owned by its Scene; keep a WeakRef, not a raw pointer, across frames.
class SceneObject : public Tracked {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }

    // Hierarchy. Children are kept in the order they were attached.
    SceneObject* Parent() const { return _parent; }
    const std::vector<SceneObject*>& Children() const { return _children; }
    // Reattaches under parent (null: top level); keepWorld keeps the world position, rotation and scale.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    // The first direct child with this name, or null.
    SceneObject* FindChild(std::string_view name) const;
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // Transform relative to the parent. Euler angles in degrees, applied about z, then x, then y.
    glm::vec3 LocalPosition() const { return _localPosition; }
    // Setting what is there already changes nothing, not even the world stamp: an animation
    // holding a pose writes it every frame.
    void SetLocalPosition(glm::vec3 position) {
        if (position != _localPosition) {
            _localPosition = position;
            LocalChanged();
        }
    }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale) {
        if (scale != _localScale) {
            _localScale = scale;
            LocalChanged();
        }
    }

    // Transform in the world.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 worldPosition);
    glm::quat Rotation() const;
    void SetRotation(glm::quat worldRotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // The product of the scales from the root down to this object (exact without rotated non-uniform scale).
    glm::vec3 LossyScale() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 LocalMatrix() const;
    // Changes whenever the world transform may have: equal stamps mean the same world pose and
    // scale (this object's or an ancestor's own transform, or the parent, changed in between).
    std::uint64_t WorldStamp() const { return World().stamp; }

    // Activity: an object takes frame steps only while it and all its ancestors are active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // Whether its components step, and its buttons take taps, while the game is paused: set on
    // this object or on an ancestor (a pause menu and everything in it).
    bool RunsWhilePaused() const;
    void SetRunsWhilePaused(bool runs) { _runsWhilePaused = runs; }

    // Components, in the order they were added. Creation runs at once on an active object
    // (or when a scene assembly ends), else when the object first becomes active.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T> T* GetComponent() const {
        // The first component of each kind asked for is found once until the list changes: a cast
        // per component per call was a fifth of a headless level.
        const void* kind = &KindKey<T>::key;
        if (_kindsVersion != _componentsVersion) {
            _kinds.clear();
            _kindsVersion = _componentsVersion;
        }
        const KindSlot* slot = nullptr;
        for (const KindSlot& known : _kinds) {
            if (known.kind == kind) {
                slot = &known;
                break;
            }
        }
        if (slot == nullptr) {
            KindSlot found{kind, -1, nullptr};
            for (std::size_t i = 0; i < _components.size(); ++i) {
                if (T* match = dynamic_cast<T*>(_components[i].get())) {
                    found = {kind, static_cast<std::int32_t>(i), match};
                    break;
                }
            }
            _kinds.push_back(found);
            slot = &_kinds.back();
        }
        if (slot->index < 0) {
            return nullptr;
        }
        if (IsUsable(*_components[static_cast<std::size_t>(slot->index)])) {
            return static_cast<T*>(slot->target);
        }
        // The first of its kind is being destroyed: a later one may still serve.
        for (const auto& c : _components) {
            if (auto* match = dynamic_cast<T*>(c.get()); match != nullptr && IsUsable(*c)) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (auto* match = dynamic_cast<T*>(c.get()); match != nullptr && IsUsable(*c)) {
                found.push_back(match);
            }
        }
        return found;
    }
    // This object and its descendants, depth first; inactive objects are skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&found](const SceneObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Walk(includeInactive, [&found](const SceneObject& object) {
            for (T* c : object.GetComponents<T>()) {
                found.push_back(c);
            }
            return true;
        });
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return _components; }

    // Removes a component at once (its destroyed step runs); used for joints and similar parts.
    void RemoveComponent(Component& component);

    bool IsDestroyed() const { return _destroyed; }

private:
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    static bool IsUsable(const Component& component);
    // Visits this object and its descendants depth first while visit returns true.
    template <class Visit> bool Walk(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (const SceneObject* child : _children) {
            if (!child->Walk(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }
    void DetachFromParent();
    void AssignRotation(glm::quat rotation);
    // Called whenever a component joins or leaves _components.
    void ComponentsChanged() { ++_componentsVersion; }
    // Called whenever the local transform or the parent changes.
    void LocalChanged() {
        ++_localVersion;
        if (!_worldStale) {
            MarkWorldStale();
        }
    }
    // Marks this object's cached world transform, and its descendants', for checking at the next
    // ask. A stale object's descendants are all stale already, so the walk stops at one.
    void MarkWorldStale();

    // One address per component type: the key of GetComponent's cache.
    template <class T> struct KindKey { static constexpr char key = 0; };
    // The first component of a kind: its index in _components (-1: none) and itself cast to it.
    struct KindSlot {
        const void* kind;
        std::int32_t index;
        void* target;
    };

    // The world transform, kept until this object's own transform or an ancestor's changes: what
    // the renderer, physics and the interface ask for many times a frame. Checked, not pushed:
    // each object compares its parent's stamp with the one it was computed from.
    struct WorldCache {
        std::uint64_t localVersion = ~std::uint64_t{0};
        const SceneObject* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;
        glm::mat4 localToWorld{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    const WorldCache& World() const;

    Scene* _scene;
    std::string _name;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    std::uint64_t _localVersion = 0;
    mutable WorldCache _world;
    // Whether _world must be checked against the ancestors before it is used: set by a change
    // here or above, cleared by the check. Most objects never move, and are then asked for
    // nothing but this flag, however deep they sit.
    mutable bool _worldStale = true;
    // ActiveInHierarchy's answer as of the scene's hierarchy version _activeVersion.
    mutable std::uint64_t _activeVersion = ~std::uint64_t{0};
    mutable bool _activeInHierarchy = false;
    bool _activeSelf = true;
    bool _runsWhilePaused = false;
    bool _destroyed = false;
    std::vector<std::unique_ptr<Component>> _components;
    std::uint64_t _componentsVersion = 0;
    mutable std::uint64_t _kindsVersion = 0;
    mutable std::vector<KindSlot> _kinds;
};

} // namespace engine
