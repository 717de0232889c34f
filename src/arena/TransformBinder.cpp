/*
 * Carries the target's movement over to the main object as per-frame differences. Remember stores
 * the pose that the next difference is measured from, so it has to run once before the first
 * difference and again after each move.
 */
#include "arena/TransformBinder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void TransformBinder::Remember(const engine::SceneObject& target) {
    _oldPosition = target.Position();
    _oldAngle = target.EulerAngles();
}

void TransformBinder::OnFirstFrame() {
    if (const engine::SceneObject* target = TargetTransform.Get()) {
        Remember(*target);
    }
    if (!TargetTransform || !MainTransform) {
        GetEngine().GetLog().Error("Follower \"" + Object().Name() +
                                   "\" lacks the object it follows or the one it moves");
    }
}

void TransformBinder::OnFrame() {
    engine::SceneObject* target = TargetTransform.Get();
    engine::SceneObject* main = MainTransform.Get();
    if (target == nullptr || main == nullptr) {
        return;
    }
    const glm::vec3 p = target->Position();
    const glm::vec3 e = target->EulerAngles();
    // A target going from x = 2 to x = 5 takes a main object at x = 10 to x = 13.
    main->SetPosition(main->Position() + (p - _oldPosition));
    main->SetEulerAngles(main->EulerAngles() + (e - _oldAngle));
    // Read again: the target may hang under the main object and have moved with it.
    Remember(*target);
}
