#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <vector>

namespace engine {

// Draws the mesh of its object's MeshFilter each frame while active and enabled: sub-mesh k with
// material k (sub-meshes beyond the list use the last material; none at all draws white).
class MeshRenderer : public Component {
public:
    std::vector<MaterialPtr> materials;
    bool castShadows = true;

    const MaterialPtr& GetMaterial() const { return materials.front(); }
    void SetMaterial(MaterialPtr material) { materials = {std::move(material)}; }
};

} // namespace engine
