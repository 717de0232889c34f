/*
 * Runs a catapult throw as a chain of delayed steps. ActivatePlatform ties the body to the arm,
 * then ActivateCatapul starts the fall animation and triggers the mast. Once at its target, the
 * mast calls BreakConnectionPoint, which passes on the swing's velocity and removes the joint. The
 * next challenger comes from a separate timer.
 */
#include "arena/CatapulPlatform.h"

#include "arena/CatapultMast.h"
#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "sound/SoundManager.h"

#include <vector>

namespace {

constexpr float FireDelaySeconds = 0.05f;
constexpr float HandOnDelaySeconds = 3.0f;

} // namespace

void CatapulPlatform::OnStart() {
    // When _character is unset, whatever SetCharacter stored earlier stays in place.
    if (Character* placed = _character.Get()) {
        character = *placed;
    }
    if (CatapultMast* mast = _catapulMast.Get()) {
        // The mast releases the body through this reference; without it the joint would never be
        // removed.
        mast->CatapulPlatform = *this;
    } else {
        GetEngine().GetLog().Error("Catapult \"" + Object().Name() + "\" has no arm");
    }
}

void CatapulPlatform::ActivatePlatform() {
    ReportActivated(Springs);
    engine::FixedJoint* joint = _connectionPoint.Get();
    const Character* standing = character.Get();
    if (joint != nullptr && standing != nullptr && standing->GetMainBody() != nullptr) {
        joint->SetConnectedBody(standing->GetMainBody());
    }
    SoundManager::PlaySound(GetScene(), SoundType::CatapulActive);
    INVOKE(ActivateCatapul, FireDelaySeconds);
}

void CatapulPlatform::ActivateCatapul() {
    if (Character* standing = character.Get()) {
        standing->PlayFallingAnim(true);
    } else {
        GetEngine().GetLog().Error("Catapult \"" + Object().Name() + "\" was sprung with nobody on it");
    }
    if (CatapultMast* mast = _catapulMast.Get()) {
        mast->_trigger = true;
    }
    // Scheduled even with no contestant or arm, about 3.05 s after springing, so the request does
    // not depend on the swing.
    INVOKE(RequestNextChallenger, HandOnDelaySeconds);
}

void CatapulPlatform::BreakConnectionPoint() {
    // The resting mast schedules this call repeatedly, so later calls find the joint gone.
    engine::FixedJoint* joint = _connectionPoint.Get();
    if (joint == nullptr) {
        return;
    }
    const CatapultMast* mast = _catapulMast.Get();
    if (engine::RigidBody* held = joint->ConnectedBody(); held != nullptr && mast != nullptr) {
        // The arm has rested at its target while the joint held on, so the held body has lost its
        // speed: every part of it leaves with the speed and spin of the swing instead.
        const Character* standing = character.Get();
        std::vector<engine::RigidBody*> parts;
        if (standing != nullptr &&
            (&held->Object() == &standing->Object() || held->Object().IsDescendantOf(standing->Object()))) {
            parts = standing->Object().GetComponentsInChildren<engine::RigidBody>();
        } else {
            parts = {held};
        }
        // Speed grows with distance from the pivot: at 2 rad/s, a part 3 units from the swing axis
        // leaves at 6 units per second, one at 4 units leaves at 8.
        for (engine::RigidBody* part : parts) {
            if (!part->IsKinematic()) {
                part->SetVelocity(mast->SwingVelocityAt(part->Object().Position()));
                part->SetAngularVelocity(mast->SwingAngularVelocity());
            }
        }
    }
    joint->Object().RemoveComponent(*joint);
}
