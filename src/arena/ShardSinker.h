#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <vector>

namespace engine {
class RigidBody;
}

// Takes each shard of the shattered ice out of the scene (inactive: neither drawn nor simulated)
// once it is wholly under the water surface and on its way down. The water is opaque, so a sunk
// shard is out of sight, yet on the lake bottom it would be simulated until the broken ice is
// removed. Goes on the broken-ice object; its shards are the rigid bodies under it when it first
// runs.
class ShardSinker : public engine::Component {
public:
    // The water surface, in world height.
    float _waterLevel = 0.0f;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    struct Shard {
        engine::WeakRef<engine::RigidBody> body;
        // Of the sphere about the shard's origin that holds its mesh, in world units.
        float radius = 0.0f;
    };
    std::vector<Shard> _shards;
};
