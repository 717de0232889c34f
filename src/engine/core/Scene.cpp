/*
 * Owns a scene's objects and carries their components through creation, first-frame, frame and
 * destroyed steps, along with delayed calls and routines. An attached component gets its creation
 * step once its object is active and no assembly is open, then waits in a queue for its
 * first-frame step, and joins the frame walk after that. Each phase swaps its queue out before
 * calling component code, so new requests land in a fresh list. Destroyed components and objects
 * move to holding lists, and their memory goes at the end of FlushDestruction or DestroyAll, which
 * keeps raw pointers held during a step valid.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

namespace {
// Game time is a sum of frame steps; a timer due "at" a frame boundary must not miss it by rounding.
constexpr double TimeTolerance = 1e-6;
// Structure versions are drawn from one count for the whole run, so a scene made where an
// unloaded one lived never repeats a version a cache saw.
std::uint64_t structureVersions = 0;
} // namespace

// The count is raised before it is read, so the first scene gets version 1 and 0 is never handed
// out.
Scene::Scene(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _structureVersion(++structureVersions) {}

void Scene::StructureChanged() {
    _structureVersion = ++structureVersions;
}

Scene::~Scene() {
    DestroyAll();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *_objects.back();
    if (parent != nullptr) {
        object.SetParent(parent, false);
    }
    return object;
}

// The assembly outlives the build and the parenting, so creation steps wait until the whole object
// tree stands and sits under its parent.
SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    Assembly assembly(*this);
    SceneObject& root = objectTemplate.build(*this);
    if (parent != nullptr) {
        root.SetParent(parent, false);
    }
    return root;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent, glm::vec3 position,
                                glm::quat rotation) {
    // This second assembly keeps the depth above zero when the inner Instantiate closes its own.
    // Creation steps therefore run after the position and rotation below are set, not at the
    // template's defaults.
    Assembly assembly(*this);
    SceneObject& root = Instantiate(objectTemplate, parent);
    root.SetPosition(position);
    root.SetRotation(rotation);
    return root;
}

// Only queues the request: the object lives on until the first FlushDestruction at or after the
// due time, so a delay of 0 means the next flush. The weak reference lets the flush skip an object
// that went earlier by another way.
void Scene::Destroy(SceneObject& object, float delaySeconds) {
    _pendingDestroy.push_back({WeakRef<SceneObject>(object), _engine->Time().time + delaySeconds});
}

void Scene::Destroy(Component& component) {
    _pendingComponentDestroy.emplace_back(component);
}

// Destroyed steps run before this returns, but the memory stays until the next flush, so callers
// further up the stack may still hold the object.
void Scene::DestroyImmediate(SceneObject& object) {
    DestroyNow(object);
}

// A linear search that also finds inactive objects; with duplicate names the one earliest in the
// list wins.
SceneObject* Scene::FindOrNull(std::string_view name) const {
    for (const auto& object : _objects) {
        if (!object->IsDestroyed() && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

// Returns a separate list, so a caller such as DestroyAll can destroy objects while walking it.
std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : _objects) {
        if (!object->IsDestroyed() && object->Parent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

std::size_t Scene::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](const auto& o) { return !o->IsDestroyed(); }));
}

// Only the outermost assembly drains the queue. Weak references cover components that an earlier
// creation step in the batch destroyed.
void Scene::EndAssembly() {
    if (--_assemblyDepth > 0) {
        return;
    }
    // Creation steps may build more objects; those join the queue and run in turn.
    while (!_waitingForCreation.empty()) {
        auto batch = std::exchange(_waitingForCreation, {});
        for (auto& ref : batch) {
            if (Component* c = ref.Get()) {
                RunCreation(*c);
            }
        }
    }
}

void Scene::ComponentAttached(Component& component) {
    _components.push_back(&component);
    _frameSteppers.push_back(&component);
    StructureChanged();
    // Under an inactive object the creation step is put off; ObjectActivated finds the component
    // later by its unset created flag.
    if (!component.Object().ActiveInHierarchy()) {
        return;
    }
    if (_assemblyDepth > 0) {
        _waitingForCreation.emplace_back(component);
    } else {
        RunCreation(component);
    }
}

// Collects first and runs afterwards, because a creation step may change the very hierarchy being
// walked or destroy a component further down the list.
void Scene::ObjectActivated(SceneObject& object) {
    std::vector<WeakRef<Component>> newlyActive;
    object.Walk(false, [&newlyActive](const SceneObject& o) {
        for (const auto& c : o.AllComponents()) {
            if (!c->IsCreated() && !c->IsDestroyed()) {
                newlyActive.emplace_back(c.get());
            }
        }
        return true;
    });
    for (auto& ref : newlyActive) {
        if (_assemblyDepth > 0) {
            _waitingForCreation.push_back(ref);
        } else if (Component* c = ref.Get()) {
            RunCreation(*c);
        }
    }
}

void Scene::RunCreation(Component& component) {
    // The same component can be queued twice, by attachment and by activation within one assembly,
    // and its object may have been switched off since. Testing again here keeps creation to one
    // run.
    if (component._created || component._destroyed || !component.Object().ActiveInHierarchy()) {
        return;
    }
    // Set before the call, so that activating the object from inside OnCreate does not start
    // creation again.
    component._created = true;
    component.OnCreate();
    _waitingForFirstFrame.emplace_back(component);
}

// Each pass takes the components queued by the one before, up to 16 passes, so a chain that keeps
// making objects cannot hold up the frame. If 20 components each create the next, 16 start in this
// call and 4 in the following one.
void Scene::RunFirstFrameSteps() {
    const bool paused = _engine->Time().paused;
    std::vector<WeakRef<Component>> notYet;
    // A first-frame step may make new objects (a label, say); they get theirs in the same frame.
    for (int pass = 0; pass < 16 && !_waitingForFirstFrame.empty(); ++pass) {
        auto batch = std::exchange(_waitingForFirstFrame, {});
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (c == nullptr || c->_started) {
                continue;
            }
            if (!c->IsActiveAndEnabled() || (paused && !c->Object().RunsWhilePaused())) {
                // Held outside the queue until the passes are over; put straight back, disabled or
                // paused components would use up the passes.
                notYet.push_back(ref);
                continue;
            }
            c->_started = true;
            c->OnFirstFrame();
        }
    }
    _waitingForFirstFrame.insert(_waitingForFirstFrame.end(), notYet.begin(), notYet.end());
}

void Scene::RunFrameSteps() {
    // Index walk: steps may add components (they start next frame); destroyed ones stay until the flush.
    const bool paused = _engine->Time().paused;
    // The count is fixed before the walk, and the index stays valid if an added component makes
    // the vector reallocate.
    const std::size_t count = _frameSteppers.size();
    bool foundNone = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _frameSteppers[i];
        if (c->_hasFrameStep && c->_started && c->IsActiveAndEnabled() &&
            (!paused || c->Object().RunsWhilePaused())) {
            c->OnFrame();
            // The flag was true before the call, so finding it false now means OnFrame cleared it.
            // The erase waits until after the walk, since removing here would shift the indexes.
            foundNone = foundNone || !c->_hasFrameStep;
        }
    }
    // Those whose first call said they have no step leave the walk for good (most do).
    if (foundNone) {
        std::erase_if(_frameSteppers, [](const Component* c) { return !c->_hasFrameStep; });
    }
}

void Scene::ScheduleCall(Component& target, std::string_view name, float delaySeconds,
                         std::function<void(Component&)> call) {
    // The sequence number settles ties between calls due at the same time.
    _delayedCalls.push_back({WeakRef<Component>(target), std::string(name),
                             _engine->Time().time + static_cast<double>(delaySeconds), _callSequence++,
                             std::move(call)});
}

void Scene::RunDelayedCalls() {
    const double now = _engine->Time().time;
    std::vector<DelayedCall> due;
    std::vector<DelayedCall> later;
    for (auto& call : _delayedCalls) {
        if (!call.target) {
            continue;
        }
        (call.dueTime <= now + TimeTolerance ? due : later).push_back(std::move(call));
    }
    // Must be in place before any call runs: a call scheduled from within a call is added to this
    // list, and even with no delay it waits for the next RunDelayedCalls.
    _delayedCalls = std::move(later);
    // Earliest due first, then in order of scheduling: calls due at 2.0 (sequence 5), 1.5 (7) and
    // 2.0 (3) run as 7, 3, 5.
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.sequence < b.sequence;
    });
    for (auto& call : due) {
        // An earlier call in this batch may have destroyed the target.
        if (Component* target = call.target.Get(); target != nullptr && !target->IsDestroyed()) {
            call.call(*target);
        }
    }
}

void Scene::StartRoutine(Component& owner, Routine routine) {
    // Release leaves the Routine empty, so from here the scene must destroy the handle. One that
    // finishes before its first wait is destroyed in Resume and never stored.
    RunningRoutine running{WeakRef<Component>(owner), routine.Release(), 0, 0.0};
    if (running.handle && Resume(running)) {
        _routines.push_back(running);
    }
}

// Returns false when the routine has ended and its handle is gone. The routine suspends at its end
// instead of freeing itself, hence the explicit destroy.
bool Scene::Resume(RunningRoutine& routine) {
    routine.handle.resume();
    if (routine.handle.done()) {
        routine.handle.destroy();
        return false;
    }
    const auto& promise = routine.handle.promise();
    const FrameTime& time = _engine->Time();
    // RunRoutines tests both due fields, so the one not in use gets 0, which is already met. At
    // frame 10 and time 2.0, NextFrame gives frame 11 and time 0, while WaitSeconds{0.5} gives
    // frame 0 and time 2.5.
    if (promise.wait == Routine::promise_type::Wait::NextFrame) {
        routine.dueFrame = time.frame + 1;
        routine.dueTime = 0.0;
    } else {
        routine.dueFrame = 0;
        routine.dueTime = time.time + static_cast<double>(promise.waitSeconds);
    }
    return true;
}

void Scene::RunRoutines() {
    const FrameTime& time = _engine->Time();
    auto batch = std::exchange(_routines, {});
    std::vector<RunningRoutine> kept;
    for (auto& routine : batch) {
        Component* owner = routine.owner.Get();
        // Only a lost owner ends a routine; an inactive or disabled one does not hold it back.
        if (owner == nullptr || owner->IsDestroyed()) {
            routine.handle.destroy();
            continue;
        }
        const bool due = time.frame >= routine.dueFrame && time.time + TimeTolerance >= routine.dueTime;
        if (!due || Resume(routine)) {
            kept.push_back(routine);
        }
    }
    // Routines started from inside a resumed routine are already in _routines.
    kept.insert(kept.end(), _routines.begin(), _routines.end());
    _routines = std::move(kept);
}

// The order matters: destroyed steps run first, then the raw pointers leave the component lists
// and caches, and the memory is freed last.
void Scene::FlushDestruction() {
    const double now = _engine->Time().time;
    for (auto& ref : std::exchange(_pendingComponentDestroy, {})) {
        if (Component* c = ref.Get()) {
            DestroyComponentNow(*c);
        }
    }
    std::vector<PendingDestroy> later;
    for (auto& pending : std::exchange(_pendingDestroy, {})) {
        SceneObject* object = pending.object.Get();
        if (object == nullptr) {
            continue;
        }
        if (pending.dueTime <= now + TimeTolerance) {
            DestroyNow(*object);
        } else {
            later.push_back(pending);
        }
    }
    // Destroyed steps may have asked for more destruction; keep it for the next flush.
    later.insert(later.end(), _pendingDestroy.begin(), _pendingDestroy.end());
    _pendingDestroy = std::move(later);

    const auto kept = std::remove_if(_components.begin(), _components.end(),
                                     [](const Component* c) { return c->IsDestroyed(); });
    if (kept != _components.end()) {
        // The steppers are among the components: only a flush that removes some changes them.
        std::erase_if(_frameSteppers, [](const Component* c) { return c->IsDestroyed(); });
        // Taken before the erase, because ForgetRemoved recognises an up-to-date cache by the old
        // count.
        const std::size_t countBefore = _components.size();
        _components.erase(kept, _components.end());
        ForgetRemoved(countBefore);
    }
    _destroyedComponents.clear();
    _destroyedObjects.clear();
}

// Edits the caches that had seen every component, and leaves the others with an old removal count
// that marks them as out of date. With 10 components, 2 destroyed and the count at 3, a cache that
// scanned 10 moves to 8 scanned and count 4; one that scanned 7 stays at 3.
void Scene::ForgetRemoved(std::size_t countBefore) {
    const std::uint64_t next = _componentRemovals + 1;
    for (auto& [type, matches] : _matchesByType) {
        if (matches.removals != _componentRemovals || matches.scanned != countBefore) {
            continue;
        }
        // Both lists in step, order kept: the destroyed ones are still in memory until the flush ends.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < matches.components.size(); ++i) {
            if (!matches.components[i]->IsDestroyed()) {
                matches.components[kept] = matches.components[i];
                matches.targets[kept] = matches.targets[i];
                ++kept;
            }
        }
        matches.components.resize(kept);
        matches.targets.resize(kept);
        matches.scanned = _components.size();
        matches.removals = next;
    }
    _componentRemovals = next;
}

void Scene::DestroyComponentNow(Component& component) {
    if (component._destroyed) {
        return;
    }
    // Set before OnDestroyed, so a destroyed step that asks for the same component again returns
    // at once. A component that never had its creation step gets no destroyed step either.
    component._destroyed = true;
    StructureChanged();
    if (component._created) {
        component.OnDestroyed();
    }
    component.EndLifetime();
    auto& owned = component._object->_components;
    auto it = std::find_if(owned.begin(), owned.end(),
                           [&component](const auto& c) { return c.get() == &component; });
    if (it != owned.end()) {
        // Ownership moves to the holding list, since _components and _frameSteppers still point at
        // the component until the next flush.
        _destroyedComponents.push_back(std::move(*it));
        owned.erase(it);
        component._object->ComponentsChanged();
    }
}

void Scene::DestroyNow(SceneObject& object) {
    if (object._destroyed) {
        return;
    }
    // Children before parents, so a child's destroyed step still finds its parent.
    for (SceneObject* child : std::vector<SceneObject*>(object._children)) {
        DestroyNow(*child);
    }
    while (!object._components.empty()) {
        DestroyComponentNow(*object._components.back());
    }
    object._destroyed = true;
    HierarchyChanged();
    object.EndLifetime();
    object.DetachFromParent();
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [&object](const auto& o) { return o.get() == &object; });
    if (it != _objects.end()) {
        _destroyedObjects.push_back(std::move(*it));
        _objects.erase(it);
    }
}

void Scene::DestroyAll() {
    for (auto& routine : std::exchange(_routines, {})) {
        routine.handle.destroy();
    }
    _delayedCalls.clear();
    // Destroyed steps may create objects, so the roots are gathered again until none are left. A
    // root already destroyed by another's step is still in memory, and DestroyNow passes over it.
    while (!_objects.empty()) {
        for (SceneObject* root : RootObjects()) {
            DestroyNow(*root);
        }
    }
    // Destroyed steps may also have started routines or scheduled calls, so both are cleared a
    // second time.
    for (auto& routine : std::exchange(_routines, {})) {
        routine.handle.destroy();
    }
    _delayedCalls.clear();
    _components.clear();
    _frameSteppers.clear();
    // Caches filled before this point no longer match the count, so their pointers to freed
    // components do not pass as current.
    ++_componentRemovals;
    _destroyedComponents.clear();
    _destroyedObjects.clear();
}

} // namespace engine
