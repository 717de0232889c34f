#include "arena/ShardSinker.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace {

// The farthest any corner of the object's mesh reaches from its origin, in world units; a shard
// without a mesh counts as a point.
float ReachOf(const engine::SceneObject& object) {
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    if (filter == nullptr || !filter->SharedMesh()) {
        return 0.0f;
    }
    float reach = 0.0f;
    for (const glm::vec3& v : filter->SharedMesh()->Vertices()) {
        reach = std::max(reach, glm::length(v));
    }
    const glm::vec3 scale = glm::abs(object.LossyScale());
    return reach * std::max({scale.x, scale.y, scale.z});
}

} // namespace

void ShardSinker::OnFirstFrame() {
    for (engine::RigidBody* body : Object().GetComponentsInChildren<engine::RigidBody>()) {
        _shards.push_back({*body, ReachOf(body->Object())});
    }
}

void ShardSinker::OnFrame() {
    for (const Shard& shard : _shards) {
        engine::RigidBody* body = shard.body.Get();
        if (body == nullptr || !body->Object().ActiveSelf()) {
            continue;
        }
        // Only on its way down: the slab's lowest shards start under water, and while the blast
        // throws them up they still knock the ones above about.
        engine::SceneObject& object = body->Object();
        if (object.Position().y + shard.radius < _waterLevel && body->Velocity().y <= 0.0f) {
            object.SetActive(false);
        }
    }
}
