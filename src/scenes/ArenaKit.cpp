/*
 * Builds scene objects from a mesh and flat-coloured materials, with a matching box collider for
 * blocks. For many shapes, MeshPile's Add appends scaled and moved copies of parts to shared
 * vertex arrays and files their triangles by sub-mesh; Finish moves those arrays into one mesh,
 * and Pile hangs it on an object with materials in the same order. Pile calls Finish itself, so
 * add every part first.
 */
#include "scenes/ArenaKit.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <glm/geometric.hpp>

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

// No axis of scale may be zero, since the normals are divided by it.
void MeshPile::Add(int subMesh, const engine::Mesh& part, glm::vec3 offset, glm::vec3 scale) {
    // A part's indices count from its own first vertex, so with 24 vertices already in the pile
    // its index 3 becomes 27.
    const auto first = static_cast<std::int32_t>(_vertices.size());
    for (std::size_t i = 0; i < part.Vertices().size(); ++i) {
        _vertices.push_back(part.Vertices()[i] * scale + offset);
        // Normals scale by the inverse, so a squashed sphere still shades as one.
        _normals.push_back(glm::normalize(part.Normals()[i] / scale));
        _uv.push_back(part.UV()[i]);
    }
    // Adding to sub-mesh 2 first also creates 0 and 1, empty, which keeps numbers and colours in
    // step.
    if (_triangles.size() <= static_cast<std::size_t>(subMesh)) {
        _triangles.resize(static_cast<std::size_t>(subMesh) + 1);
    }
    for (std::int32_t index : part.Triangles(0)) {
        _triangles[static_cast<std::size_t>(subMesh)].push_back(first + index);
    }
}

// The arrays are moved out and the pile is then reset, so it can be filled again from index zero.
engine::MeshPtr MeshPile::Finish() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(_vertices));
    mesh->SetNormals(std::move(_normals));
    mesh->SetUV(std::move(_uv));
    for (std::size_t k = 0; k < _triangles.size(); ++k) {
        mesh->SetTriangles(static_cast<int>(k), std::move(_triangles[k]));
    }
    mesh->RecalculateBounds();
    *this = {};
    return mesh;
}

engine::SceneObject& Pile(engine::Scene& scene, engine::SceneObject* parent, std::string name, MeshPile& pile,
                          const std::vector<engine::Colour>& colours, bool unlit) {
    engine::SceneObject& object = scene.CreateObject(std::move(name), parent);
    object.AddComponent<engine::MeshFilter>().SetMesh(pile.Finish());
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    // Give a colour for empty sub-meshes too: using only 0 and 2 still takes three.
    for (const engine::Colour& colour : colours) {
        auto material = engine::MakeMaterial(colour);
        material->unlit = unlit;
        renderer.materials.push_back(std::move(material));
    }
    return object;
}

} // namespace arena_kit
