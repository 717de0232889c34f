#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/WeakRef.h"

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;

// One loaded scene: owns its objects, their pending delayed calls and routines.
// Destroying the scene destroys all of them; nothing of it runs afterwards.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    Engine& GetEngine() const { return *_engine; }

    // A new empty object under parent (null: top level), at the parent's origin.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of the template under parent, keeping the template's local placement. The copy's
    // creation steps run once the whole copy is built, so its components see each other.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
    // The same, placed at a world position and rotation.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent, glm::vec3 position,
                             glm::quat rotation);

    // Destroys the object and everything under it at the end of this frame, or after delaySeconds.
    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    // Destroys the component alone at the end of this frame.
    void Destroy(Component& component);
    // Destroys at once: weak references read as empty when this returns.
    void DestroyImmediate(SceneObject& object);

    // The first live object with this name, active or not, in creation order; or null.
    SceneObject* FindOrNull(std::string_view name) const;
    std::vector<SceneObject*> RootObjects() const;
    std::size_t ObjectCount() const;
    // Live components of type T in creation order.
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        const Matches& matches = MatchesOf<T>();
        for (std::size_t i = 0; i < matches.components.size(); ++i) {
            const Component* c = matches.components[i];
            if (!c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled())) {
                found.push_back(static_cast<T*>(matches.targets[i]));
            }
        }
        return found;
    }
    // Calls visit(T&) for each of them in the same order, with no list made: for what walks them
    // every frame. visit must not add or destroy components.
    template <class T, class Visit> void ForEachComponent(Visit&& visit, bool includeInactive = false) const {
        const Matches& matches = MatchesOf<T>();
        for (std::size_t i = 0; i < matches.components.size(); ++i) {
            const Component* c = matches.components[i];
            if (!c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled())) {
                visit(*static_cast<T*>(matches.targets[i]));
            }
        }
    }
    template <class T> T* FindComponent(bool includeInactive = false) const {
        const Matches& matches = MatchesOf<T>();
        for (std::size_t i = 0; i < matches.components.size(); ++i) {
            const Component* c = matches.components[i];
            if (!c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled())) {
                return static_cast<T*>(matches.targets[i]);
            }
        }
        return nullptr;
    }

    // While an assembly is open, creation steps wait; they run in creation order when the
    // outermost assembly closes. Scene builders and Instantiate assemble.
    class Assembly {
    public:
        explicit Assembly(Scene& scene) : _scene(scene) { ++_scene._assemblyDepth; }
        ~Assembly() { _scene.EndAssembly(); }
        Assembly(const Assembly&) = delete;
        Assembly& operator=(const Assembly&) = delete;

    private:
        Scene& _scene;
    };

    // Frame steps, called by the engine's frame in its fixed order. On a paused frame the first
    // two step only components of objects that run while paused.
    void RunFirstFrameSteps();
    void RunFrameSteps();
    void RunDelayedCalls();
    void RunRoutines();
    void FlushDestruction();

    // Escape and the back key belong to the scene (a pause menu answers them) rather than leaving
    // the game; set at creation by the component that answers them.
    void SetOwnsLeaveKey(bool owns) { _ownsLeaveKey = owns; }
    bool OwnsLeaveKey() const { return _ownsLeaveKey; }

    // Destroys every object, delayed call and routine of the scene; it stays usable, empty.
    void Unload() { DestroyAll(); }

    // Changes whenever an object's parent, activity or life changes, or a component joins or
    // is destroyed; never the same in two scenes of a run. What a cache of the hierarchy's shape
    // (the interface's layout order) is checked against.
    std::uint64_t StructureVersion() const { return _structureVersion; }

    std::size_t PendingDelayedCalls() const { return _delayedCalls.size(); }
    std::size_t RunningRoutines() const { return _routines.size(); }

private:
    friend class SceneObject;
    friend class Component;

    struct DelayedCall {
        WeakRef<Component> target;
        std::string name;
        double dueTime;
        std::uint64_t sequence;
        std::function<void(Component&)> call;
    };
    struct RunningRoutine {
        WeakRef<Component> owner;
        Routine::Handle handle;
        std::uint64_t dueFrame;
        double dueTime;
    };
    struct PendingDestroy {
        WeakRef<SceneObject> object;
        double dueTime;
    };

    // The components of one type in creation order, as the type (targets) and as components.
    // Kept per type, since renderers, cameras and the interface look their components up every
    // frame: components added since are cast as they come, and a flush's removals are filtered
    // out in place (ForgetRemoved), so the list is cast in full only when it fell behind a flush.
    struct Matches {
        // _componentRemovals when the list was last brought up to date; scanned: how many of
        // _components it has looked at since.
        std::uint64_t removals = ~std::uint64_t{0};
        std::size_t scanned = 0;
        std::vector<Component*> components;
        std::vector<void*> targets;
    };
    template <class T> const Matches& MatchesOf() const {
        Matches& matches = _matchesByType[std::type_index(typeid(T))];
        if (matches.removals != _componentRemovals) {
            matches.components.clear();
            matches.targets.clear();
            matches.scanned = 0;
            matches.removals = _componentRemovals;
        }
        for (std::size_t i = matches.scanned; i < _components.size(); ++i) {
            Component* c = _components[i];
            if (T* target = dynamic_cast<T*>(c)) {
                matches.components.push_back(c);
                matches.targets.push_back(target);
            }
        }
        matches.scanned = _components.size();
        return matches;
    }
    // Called once destroyed components have left _components, which held countBefore: the lists
    // that were up to date drop them too and stay so; the others are cast again when next asked.
    void ForgetRemoved(std::size_t countBefore);

    // A number never handed out before in this scene: the stamps of objects' cached world
    // transforms.
    std::uint64_t NextStamp() { return ++_stamps; }
    // Changes whenever an object's activity, parent or life changes: what ActiveInHierarchy's
    // cached answers are checked against.
    std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    void HierarchyChanged() {
        ++_hierarchyVersion;
        StructureChanged();
    }
    void StructureChanged();
    void EndAssembly();
    void ComponentAttached(Component& component);
    void ObjectActivated(SceneObject& object);
    void RunCreation(Component& component);
    void ScheduleCall(Component& target, std::string_view name, float delaySeconds,
                      std::function<void(Component&)> call);
    void StartRoutine(Component& owner, Routine routine);
    // Resumes a routine; false once it has finished (its handle is then destroyed).
    bool Resume(RunningRoutine& routine);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyAll();

    Engine* _engine;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _components;
    // The components that may have a per-frame step, in creation order: _components less those
    // whose first step said they have none, and less the destroyed after each flush.
    std::vector<Component*> _frameSteppers;
    std::vector<WeakRef<Component>> _waitingForCreation;
    std::vector<WeakRef<Component>> _waitingForFirstFrame;
    std::vector<DelayedCall> _delayedCalls;
    std::vector<RunningRoutine> _routines;
    std::vector<PendingDestroy> _pendingDestroy;
    std::vector<WeakRef<Component>> _pendingComponentDestroy;
    std::vector<std::unique_ptr<SceneObject>> _destroyedObjects;
    std::vector<std::unique_ptr<Component>> _destroyedComponents;
    std::uint64_t _callSequence = 0;
    std::uint64_t _hierarchyVersion = 0;
    // Counts removals from _components (a flush, an unload): what each Matches is checked against.
    std::uint64_t _componentRemovals = 0;
    mutable std::unordered_map<std::type_index, Matches> _matchesByType;
    int _assemblyDepth = 0;
    bool _ownsLeaveKey = false;
    std::uint64_t _stamps = 0;
    std::uint64_t _structureVersion = 0;
};

} // namespace engine
