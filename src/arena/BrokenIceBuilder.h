#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace engine {
class SceneObject;
}

// Makes the shattered ice of an ice platform out of a mesh slicer's pieces, at level load. The
// slicer cuts the intact slab in _pieceFolder, which must be active so that every generation is
// cut at once (pieces under an inactive object would wait for it). Once no slicer under the
// folder waits for its cut, each last-generation piece that holds triangles moves under
// _brokenIce as a dynamic shard centred on itself (the slicer's pieces are kinematic, and an
// explosion moves only dynamic bodies), and the folder is removed. This happens in the per-frame
// step that follows the cut, before anything is drawn.
class BrokenIceBuilder : public engine::Component {
public:
    engine::WeakRef<engine::SceneObject> _pieceFolder;
    engine::WeakRef<engine::SceneObject> _brokenIce;
    // Every shard weighs the same: slivers would fly off far too fast if mass followed volume.
    float _shardMass = 1.0f;
    float _shardDrag = 0.1f;
    float _shardAngularDrag = 0.2f;

    // Whether the shards have been made.
    bool Built() const { return _built; }

protected:
    void OnFrame() override;

private:
    bool _built = false;
};
