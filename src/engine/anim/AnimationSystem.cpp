#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

namespace engine {

void AnimationSystem::Advance(Scene& scene, float deltaSeconds) {
    for (Animator* animator : scene.FindComponents<Animator>()) {
        // An animator earlier in the walk may have switched this one's object off.
        if (animator->IsActiveAndEnabled()) {
            animator->Advance(deltaSeconds);
        }
    }
}

} // namespace engine
