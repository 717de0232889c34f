/*
 * Reaches the scene and engine through the owning object, so these lookups need _object set first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene& Component::GetScene() const {
    return _object->GetScene();
}

Engine& Component::GetEngine() const {
    return GetScene().GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    // The flags are tested first, so a disabled or destroyed component gives false without
    // touching _object.
    return _enabled && !_destroyed && _object->ActiveInHierarchy();
}

float Component::DeltaTime() const {
    return GetEngine().Time().deltaTime;
}

void Component::StartRoutine(Routine routine) {
    // The scene gets this component too, which ties the routine to its owner.
    GetScene().StartRoutine(*this, std::move(routine));
}

void Component::ScheduleCall(std::string_view name, float delaySeconds,
                             std::function<void(Component&)> call) {
    GetScene().ScheduleCall(*this, name, delaySeconds, std::move(call));
}

} // namespace engine
