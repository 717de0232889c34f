#pragma once

#include "engine/core/Colour.h"
#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>
#include <string>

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

} // namespace arena_kit
