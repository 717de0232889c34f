#include "arena/PartMesh.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <string>

void MeshSlice::PartMesh::FillArrays() {
    Vertices = std::move(_Verticies);
    Normals = std::move(_Normals);
    UV = std::move(_UVs);
    Triangles = std::move(_Triangles);
    _Verticies.clear();
    _Normals.clear();
    _UVs.clear();
    _Triangles.clear();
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
    SetBounds(mesh->GetBounds());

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
