#include "scenes/ArenaKit.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace arena_kit {

engine::SceneObject& Shape(engine::Scene& scene, engine::SceneObject* parent, std::string name,
                           engine::MeshPtr mesh, engine::Colour colour, glm::vec3 position, bool unlit) {
    engine::SceneObject& object = scene.CreateObject(std::move(name), parent);
    object.SetLocalPosition(position);
    object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    auto material = engine::MakeMaterial(colour);
    material->unlit = unlit;
    object.AddComponent<engine::MeshRenderer>().materials = {std::move(material)};
    return object;
}

engine::SceneObject& Block(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                           glm::vec3 centre, glm::vec3 size, engine::Colour colour) {
    engine::SceneObject& block =
        Shape(scene, &parent, std::move(name), engine::MakeBox(size), colour, centre);
    block.AddComponent<engine::BoxCollider>().SetSize(size);
    return block;
}

engine::Colour Shade(engine::Colour c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

} // namespace arena_kit
