#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Gives its object a mesh. The mesh is shared: SharedMesh() may be used by other objects too;
// GetMesh() makes this object's own copy first, so changes stay on this object.
class MeshFilter : public Component {
public:
    const MeshPtr& SharedMesh() const { return _mesh; }
    void SetMesh(MeshPtr mesh) {
        _mesh = std::move(mesh);
        _own = false;
    }
    // This object's own instance of the mesh (copied once on first use); null if there is none.
    const MeshPtr& GetMesh() {
        if (_mesh && !_own) {
            _mesh = std::make_shared<Mesh>(*_mesh);
            _own = true;
        }
        return _mesh;
    }

private:
    MeshPtr _mesh;
    bool _own = false;
};

} // namespace engine
