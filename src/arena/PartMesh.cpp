#include "arena/PartMesh.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <glm/common.hpp>
#include <string>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

void MeshSlice::PartMesh::GrowBoundsFromOrigin() {
    // Grown as min(min(box, v0), min(v1, v2)) per triangle, box first. Since the box starts at
    // zero, is only replaced by a strictly smaller (larger) value and never by a NaN, the result
    // does not depend on the order of the triangles, and four boxes grown side by side and
    // joined give the very same bits as one grown triangle by triangle, four times sooner.
    glm::vec3 low[4] = {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 high[4] = {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)};
    const std::size_t corners = Vertices.size() - Vertices.size() % 3;
    const glm::vec3* v = Vertices.data();
    std::size_t i = 0;
#if defined(__SSE__)
    // The same steps on whole vectors, x, y and z at once: _mm_min_ps(a, b) is a < b ? a : b
    // lane by lane, as glm::min(b, a) is per component. A corner is read as four floats, the
    // fourth the next corner's x (ignored), so the last triangle is left to the loop below.
    if (corners >= 6) {
        const auto load = [](const glm::vec3* corner) { return _mm_loadu_ps(&corner->x); };
        __m128 lows[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
        __m128 highs[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
        for (std::size_t k = 0; i + 3 < corners; i += 3, k ^= 1) {
            const __m128 t0 = load(v + i);
            const __m128 t1 = load(v + i + 1);
            const __m128 t2 = load(v + i + 2);
            lows[k] = _mm_min_ps(_mm_min_ps(t2, t1), _mm_min_ps(t0, lows[k]));
            highs[k] = _mm_max_ps(_mm_max_ps(t2, t1), _mm_max_ps(t0, highs[k]));
        }
        for (std::size_t k = 0; k < 2; ++k) {
            alignas(16) float lowLanes[4];
            alignas(16) float highLanes[4];
            _mm_store_ps(lowLanes, lows[k]);
            _mm_store_ps(highLanes, highs[k]);
            low[k] = glm::vec3(lowLanes[0], lowLanes[1], lowLanes[2]);
            high[k] = glm::vec3(highLanes[0], highLanes[1], highLanes[2]);
        }
    }
#endif
    for (; i + 12 <= corners; i += 12) {
        for (std::size_t k = 0; k < 4; ++k) {
            const glm::vec3* t = v + i + 3 * k;
            low[k] = glm::min(glm::min(low[k], t[0]), glm::min(t[1], t[2]));
            high[k] = glm::max(glm::max(high[k], t[0]), glm::max(t[1], t[2]));
        }
    }
    for (; i < corners; i += 3) {
        low[0] = glm::min(glm::min(low[0], v[i]), glm::min(v[i + 1], v[i + 2]));
        high[0] = glm::max(glm::max(high[0], v[i]), glm::max(v[i + 1], v[i + 2]));
    }
    _low = glm::min(glm::min(low[0], low[1]), glm::min(low[2], low[3]));
    _high = glm::max(glm::max(high[0], high[1]), glm::max(high[2], high[3]));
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
