#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

// Makes one object repeat another's movement and turning from the first frame on: each frame the
// target's change of world position and of world Euler angles is added to the main object's.
// The main object keeps its own offset; it never takes on the target's pose.
class TransformBinder : public engine::Component {
public:
    // Required: the object followed. Once it is gone the main object stays where it is.
    engine::WeakRef<engine::SceneObject> TargetTransform;
    // Required: the object moved.
    engine::WeakRef<engine::SceneObject> MainTransform;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Remember(const engine::SceneObject& target);

    glm::vec3 _oldPosition{0.0f};
    // World Euler angles in degrees.
    glm::vec3 _oldAngle{0.0f};
};
