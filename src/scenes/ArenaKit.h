#pragma once

#include "engine/core/Colour.h"
#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

// Small helpers shared by the arenas: drawn shapes in one flat colour and solid blocks.
namespace arena_kit {

// A drawn shape under parent at a local position; unlit shapes ignore the lights (clouds).
engine::SceneObject& Shape(engine::Scene& scene, engine::SceneObject* parent, std::string name,
                           engine::MeshPtr mesh, engine::Colour colour, glm::vec3 position,
                           bool unlit = false);
// A box drawn and collided with: solid scenery.
engine::SceneObject& Block(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                           glm::vec3 centre, glm::vec3 size, engine::Colour colour);
// The colour darkened (f < 1) or lightened, alpha kept.
engine::Colour Shade(engine::Colour c, float f);

// Many static shapes gathered into one mesh, a sub-mesh per material, so a whole wood of
// dressing is a few draws instead of one per shape.
class MeshPile {
public:
    // part (its first sub-mesh), scaled on each axis then moved by offset, into sub-mesh subMesh.
    void Add(int subMesh, const engine::Mesh& part, glm::vec3 offset, glm::vec3 scale = glm::vec3(1.0f));
    engine::MeshPtr Finish();

private:
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<std::vector<std::int32_t>> _triangles;
};

// An object under parent drawing the pile, sub-mesh k in colours[k].
engine::SceneObject& Pile(engine::Scene& scene, engine::SceneObject* parent, std::string name, MeshPile& pile,
                          const std::vector<engine::Colour>& colours, bool unlit = false);

} // namespace arena_kit
