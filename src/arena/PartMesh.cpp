#include "arena/PartMesh.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <glm/common.hpp>
#include <string>

void MeshSlice::PartMesh::AddTriangle(int submesh, glm::vec3 vert1, glm::vec3 vert2, glm::vec3 vert3,
                                      glm::vec3 normal1, glm::vec3 normal2, glm::vec3 normal3, glm::vec2 uv1,
                                      glm::vec2 uv2, glm::vec2 uv3) {
    const auto index = static_cast<std::size_t>(submesh);
    while (_Triangles.size() <= index) {
        _Triangles.emplace_back();
    }
    std::vector<std::int32_t>& list = _Triangles[index];
    const auto first = static_cast<std::int32_t>(_Verticies.size());
    list.push_back(first);
    list.push_back(first + 1);
    list.push_back(first + 2);
    _Verticies.push_back(vert1);
    _Verticies.push_back(vert2);
    _Verticies.push_back(vert3);
    _Normals.push_back(normal1);
    _Normals.push_back(normal2);
    _Normals.push_back(normal3);
    _UVs.push_back(uv1);
    _UVs.push_back(uv2);
    _UVs.push_back(uv3);

    const glm::vec3 low = glm::min(glm::min(Bounds.Min(), vert1), glm::min(vert2, vert3));
    const glm::vec3 high = glm::max(glm::max(Bounds.Max(), vert1), glm::max(vert2, vert3));
    Bounds = {(low + high) * 0.5f, (high - low) * 0.5f};
}

void MeshSlice::PartMesh::FillArrays() {
    Vertices = _Verticies;
    Normals = _Normals;
    UV = _UVs;
    Triangles = _Triangles;
}

void MeshSlice::PartMesh::Reserve(std::size_t vertices, const std::vector<std::size_t>& indicesPerSubMesh) {
    _Verticies.reserve(vertices);
    _Normals.reserve(vertices);
    _UVs.reserve(vertices);
    // Trailing sub-meshes that receive nothing get no list, as AddTriangle would leave them.
    std::size_t used = indicesPerSubMesh.size();
    while (used > 0 && indicesPerSubMesh[used - 1] == 0) {
        --used;
    }
    _Triangles.resize(std::max(_Triangles.size(), used));
    for (std::size_t k = 0; k < used; ++k) {
        _Triangles[k].reserve(indicesPerSubMesh[k]);
    }
}

MeshSlice& MeshSlice::PartMesh::MakePieceObject(MeshSlice& original) {
    engine::Scene& scene = original.GetScene();
    const engine::SceneObject& source = original.Object();
    engine::SceneObject& object =
        scene.CreateObject(std::to_string(original.GetEngine().GetRandom().Range(0, 1000)));
    PieceObject = object;
    object.SetPosition(source.Position());
    object.SetRotation(source.Rotation());
    object.SetLocalScale(source.LossyScale());

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(Vertices);
    mesh->SetNormals(Normals);
    mesh->SetUV(UV);
    for (std::size_t k = 0; k < Triangles.size(); ++k) {
        mesh->SetTriangles(static_cast<int>(k), Triangles[k]);
    }
    mesh->RecalculateBounds();
    Bounds = mesh->GetBounds();

    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    if (const auto* sourceRenderer = source.GetComponent<engine::MeshRenderer>()) {
        renderer.materials = sourceRenderer->materials;
        renderer.castShadows = sourceRenderer->castShadows;
    }
    object.AddComponent<engine::MeshFilter>().SetMesh(mesh);
    object.AddComponent<engine::ConvexMeshCollider>().SetPoints(Vertices);
    object.AddComponent<engine::RigidBody>().SetKinematic(true);
    auto& slicer = object.AddComponent<MeshSlice>();
    slicer.CutCascades = original.CutCascades;
    slicer.ExplodeForce = original.ExplodeForce;
    return slicer;
}
