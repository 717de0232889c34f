#include "arena/Rotate.h"

#include "engine/core/EulerAngles.h"
#include "engine/core/SceneObject.h"

void Rotate::OnFrame() {
    engine::SceneObject& object = Object();
    // Multiplied on the right: the turn is about the object's own axes, not its parent's.
    object.SetLocalRotation(object.LocalRotation() *
                            engine::QuatFromEuler(eulerAngles * speed * DeltaTime()));
}
