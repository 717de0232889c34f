#pragma once

#include "arena/BasePlatform.h"
#include "engine/core/Templates.h"
#include "engine/core/WeakRef.h"

namespace engine {
class SceneObject;
}

// A slab of ice that shatters when sprung: the intact slab (the mesh renderer on this object)
// is hidden, the broken copy is switched on and its shards blown apart from just below, a water
// splash is spawned, Flop and IceBreak play, the turn is handed on 2 s later and the broken ice
// is removed 5 s after the springing. It never touches the contestant, and it leaves any
// collider on its object alone: what holds the contestant up is the template's affair.
class IcePlatform : public BasePlatform {
public:
    // The shattered ice, inactive until sprung; its shards are rigid bodies on it or under it.
    engine::WeakRef<engine::SceneObject> _brokenIcePlatform;
    // The splash spawned at the platform, turned 90° about x; it removes itself.
    const engine::ObjectTemplate* waterSplash = nullptr;

    // The explosion that throws the shards: strength, its centre's depth below the platform, reach.
    static constexpr float ExplosionStrength = 300.0f;
    static constexpr float ExplosionDepth = 1.0f;
    static constexpr float ExplosionRadius = 10.0f;
    static constexpr float HandOnSeconds = 2.0f;
    static constexpr float RemoveBrokenSeconds = 5.0f;

    static constexpr Springing Springs{"IcePlatform", "the ice shatters", "you drop into the water",
                                       "drops into the water"};

    void OnAwake() override {}
    void OnStart() override {}
    void OnUpdate() override {}
    void ActivatePlatform() override;
};
