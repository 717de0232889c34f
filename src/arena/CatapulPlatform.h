#pragma once

#include "arena/BasePlatform.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/Joint.h"

class CatapultMast;
class Character;

// A catapult: springing it glues the contestant's main body to the arm (CatapulActive), hands the
// body to physics and fires the arm 0.05 s later, and asks for the next challenger 3 s after that,
// whatever the arm has done by then.
class CatapulPlatform : public BasePlatform {
public:
    // Optional: the contestant placed on this platform in the scene; it becomes `character`
    // before the first frame.
    engine::WeakRef<Character> _character;
    // Required: this platform's arm.
    engine::WeakRef<CatapultMast> _catapulMast;
    // Optional: a fixed joint on the arm. Springing connects it to the body; the release destroys it.
    engine::WeakRef<engine::FixedJoint> _connectionPoint;

    static constexpr Springing Springs{"CatapulPlatform", "the catapult swings", "you are flung away",
                                       "is flung away"};

    void OnStart() override;
    void OnUpdate() override {}
    void ActivatePlatform() override;
    // Lets go of the body, if the joint is still there. The arm stood still for a moment before
    // this, so the body leaves with the speed the swing gave it rather than the joint's last hold.
    void BreakConnectionPoint();

private:
    void ActivateCatapul();
};
