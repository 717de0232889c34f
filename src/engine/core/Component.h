#pragma once

#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Engine;
class Scene;
class SceneObject;

// A behaviour attached to a scene object. The scene calls its four steps, each at most once
// where the lifecycle says so: OnCreate (added to an active object, or its object first becomes
// active), OnFirstFrame (before its first per-frame step), OnFrame (every frame while active and
// enabled) and OnDestroyed (when it or its object is destroyed, if it was created).
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    Scene& GetScene() const;
    Engine& GetEngine() const;

    // A disabled component keeps its state but takes no per-frame steps (a switched-off renderer).
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    bool IsCreated() const { return _created; }
    // Whether its first-frame step has run.
    bool IsStarted() const { return _started; }
    bool IsDestroyed() const { return _destroyed; }

protected:
    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    // A component that does not override it has no per-frame step; its first call says so, and
    // the scene calls it no more (most components - meshes, colliders, rects - have none).
    virtual void OnFrame() { _hasFrameStep = false; }
    virtual void OnDestroyed() {}

    // Seconds of game time this frame covers.
    float DeltaTime() const;

    // Calls this component's own operation after delaySeconds of game time; dropped if the
    // component is destroyed first. Prefer the INVOKE macro, which keeps the operation's name.
    template <class T> void Invoke(void (T::*operation)(), std::string_view name, float delaySeconds) {
        static_assert(std::is_base_of_v<Component, T>);
        ScheduleCall(name, delaySeconds,
                     [operation](Component& self) { (static_cast<T&>(self).*operation)(); });
    }
    // Runs the routine at once up to its first co_await; it is resumed on later frames and dropped
    // with this component.
    void StartRoutine(Routine routine);

private:
    friend class Scene;
    friend class SceneObject;

    void ScheduleCall(std::string_view name, float delaySeconds, std::function<void(Component&)> call);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _hasFrameStep = true;
    bool _destroyed = false;
};

} // namespace engine

// Schedules this component's own operation by name: a misspelt name fails to compile.
#define INVOKE(operation, delaySeconds)                                                                      \
    this->Invoke(&std::remove_cvref_t<decltype(*this)>::operation, #operation, delaySeconds)
