#include "arena/MeshSlice.h"

#include "arena/IcePlatform.h"
#include "arena/PartMesh.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>

namespace {

struct CutPoint {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Where the edge from corner a to corner b meets the plane, with a's attributes blended towards
// b's by the clamped fraction of the way. Interpolated normals are not normalised again.
CutPoint CutEdge(const engine::Plane& plane, glm::vec3 a, glm::vec3 b, glm::vec3 normalA, glm::vec3 normalB,
                 glm::vec2 uvA, glm::vec2 uvB) {
    const glm::vec3 edge = b - a;
    const glm::vec3 u = engine::Plane::Normalized(edge);
    const float along = glm::dot(plane.normal, u);
    const float e = along != 0.0f ? (-glm::dot(plane.normal, a) - plane.distance) / along : 0.0f;
    const float length = glm::length(edge);
    const float t = length > 0.0f ? std::clamp(e / length, 0.0f, 1.0f) : 0.0f;
    return {a + u * e, normalA + (normalB - normalA) * t, uvA + (uvB - uvA) * t};
}

} // namespace

void MeshSlice::OnFirstFrame() {
    if (!_parentFolder) {
        if (::IcePlatform* platform = IcePlatform.Get()) {
            _parentFolder = platform->Object();
        }
    }
    DestroyMesh();
}

void MeshSlice::DestroyMesh() {
    if (CurrentDivide >= DivideCount) {
        return;
    }
    engine::Log& log = GetEngine().GetLog();
    const std::string where = "MeshSlice on \"" + Object().Name() + "\": ";
    engine::SceneObject* folder = _parentFolder.Get();
    if (folder == nullptr) {
        log.Error(where + "no ice platform or parent folder for the pieces; not cut");
        return;
    }
    if (folder == &Object() || folder->IsDescendantOf(Object())) {
        log.Error(where + "the parent folder lies under the object being cut; not cut");
        return;
    }
    auto* filter = Object().GetComponent<engine::MeshFilter>();
    auto* renderer = Object().GetComponent<engine::MeshRenderer>();
    if (filter == nullptr || !filter->SharedMesh() || renderer == nullptr) {
        log.Error(where + "needs a mesh and a mesh renderer; not cut");
        return;
    }
    engine::Mesh& mesh = *filter->GetMesh();
    if (!mesh.IsValid()) {
        log.Error(where + "the mesh's normals, texture coordinates or triangles do not match its vertices; "
                          "not cut");
        return;
    }
    mesh.RecalculateBounds();

    PartMesh base;
    base.UV = mesh.UV();
    base.Vertices = mesh.Vertices();
    base.Normals = mesh.Normals();
    base.Triangles = mesh.AllTriangles();
    base.SetBounds(mesh.GetBounds());
    std::vector<PartMesh> parts;
    parts.push_back(std::move(base));

    int passes = CutCascades;
    if (passes > MaxCutCascades) {
        log.Warning(where + std::to_string(CutCascades) + " passes asked for, " +
                    std::to_string(MaxCutCascades) + " made");
        passes = MaxCutCascades;
    }
    engine::Random& random = GetEngine().GetRandom();
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<PartMesh> next;
        next.reserve(parts.size() * 2);
        for (const PartMesh& part : parts) {
            const engine::Bounds grown = part.Bounds().Expanded(0.25f);
            const glm::vec3 r = random.OnUnitSphere();
            const glm::vec3 low = grown.Min();
            const glm::vec3 high = grown.Max();
            glm::vec3 q;
            q.x = random.Range(low.x, high.x);
            q.y = random.Range(low.y, high.y);
            q.z = random.Range(low.z, high.z);
            // Vertical planes only: the ice breaks into columns, never into layers.
            const engine::Plane plane = engine::Plane::Through(q, {r.x, 0.0f, r.z});
            next.push_back(GenerateMesh(part, plane, true));
            next.push_back(GenerateMesh(part, plane, false));
        }
        parts = std::move(next);
    }

    {
        // The pieces' components start together once each is complete, so a body is built once,
        // kinematic, over its finished collider.
        engine::Scene::Assembly assembly(GetScene());
        const glm::vec3 origin = Object().Position();
        for (PartMesh& part : parts) {
            MeshSlice& piece = part.MakePieceObject(*this);
            piece._parentFolder = _parentFolder;
            piece.IcePlatform = IcePlatform;
            piece.DivideCount = DivideCount;
            piece.CurrentDivide = CurrentDivide + 1;
            piece.Object().SetParent(folder, true);
            if (auto* body = piece.Object().GetComponent<engine::RigidBody>()) {
                body->AddForceAtPosition(part.Bounds().center * ExplodeForce, origin,
                                         engine::ForceMode::Force);
            }
        }
    }
    GetScene().Destroy(Object());
}

MeshSlice::PartMesh MeshSlice::GenerateMesh(const PartMesh& part, const engine::Plane& plane, bool left) {
    PartMesh result;
    // One anchor for the whole cut face, whatever the sub-meshes: fans from an anchor per
    // sub-mesh would each miss the triangle between their anchor and their own chain's ends.
    edgeSet = false;

    const std::vector<glm::vec3>& positions = part.Vertices;
    const std::vector<glm::vec3>& normals = part.Normals;
    const std::vector<glm::vec2>& uvs = part.UV;
    _kept.resize(positions.size());
    for (std::size_t v = 0; v < positions.size(); ++v) {
        _kept[v] = plane.GetSide(positions[v]) == left ? 1 : 0;
    }

    // What each triangle leaves, counted first so the lists are allocated once: a whole
    // triangle, or a cut one with its cap triangle.
    static constexpr std::size_t Left[4] = {0, 6, 9, 3};
    std::size_t vertexCount = 0;
    std::vector<std::size_t> indexCounts(part.Triangles.size(), 0);
    for (std::size_t sub = 0; sub < part.Triangles.size(); ++sub) {
        const std::vector<std::int32_t>& list = part.Triangles[sub];
        const std::size_t end = list.size() - list.size() % 3;
        std::size_t count = 0;
        for (std::size_t t = 0; t < end; t += 3) {
            count +=
                Left[_kept[static_cast<std::size_t>(list[t])] + _kept[static_cast<std::size_t>(list[t + 1])] +
                     _kept[static_cast<std::size_t>(list[t + 2])]];
        }
        indexCounts[sub] = count;
        vertexCount += count;
    }
    result.Reserve(vertexCount, indexCounts);

    const glm::vec3 capNormal = left ? -plane.normal : plane.normal;
    for (std::size_t sub = 0; sub < part.Triangles.size(); ++sub) {
        const int subMesh = static_cast<int>(sub);
        const std::vector<std::int32_t>& list = part.Triangles[sub];
        const std::size_t end = list.size() - list.size() % 3;
        for (std::size_t t = 0; t < end; t += 3) {
            const std::size_t c[3] = {static_cast<std::size_t>(list[t]),
                                      static_cast<std::size_t>(list[t + 1]),
                                      static_cast<std::size_t>(list[t + 2])};
            const std::uint8_t k0 = _kept[c[0]];
            const std::uint8_t k1 = _kept[c[1]];
            const std::uint8_t k2 = _kept[c[2]];
            const int kept = k0 + k1 + k2;
            if (kept == 0) {
                continue;
            }
            if (kept == 3) {
                result.AddTriangle(subMesh, positions[c[0]], positions[c[1]], positions[c[2]], normals[c[0]],
                                   normals[c[1]], normals[c[2]], uvs[c[0]], uvs[c[1]], uvs[c[2]]);
                continue;
            }
            // The lone corner, then the other two in the triangle's own order, so it keeps its facing.
            const int s = k1 == k2 ? 0 : (k0 == k2 ? 1 : 2);
            const std::size_t a = c[s];
            const std::size_t b = c[(s + 1) % 3];
            const std::size_t d = c[(s + 2) % 3];
            const CutPoint onAB =
                CutEdge(plane, positions[a], positions[b], normals[a], normals[b], uvs[a], uvs[b]);
            const CutPoint onAC =
                CutEdge(plane, positions[a], positions[d], normals[a], normals[d], uvs[a], uvs[d]);
            // Kept alone, a's triangle runs from the cut on a→b to the cut on a→c; the
            // quadrilateral of the other two runs the segment the other way.
            const bool aloneKept = kept == 1;
            AddEdge(subMesh, result, capNormal, onAB.position, onAC.position, onAB.uv, onAC.uv, aloneKept);
            if (aloneKept) {
                result.AddTriangle(subMesh, positions[a], onAB.position, onAC.position, normals[a],
                                   onAB.normal, onAC.normal, uvs[a], onAB.uv, onAC.uv);
            } else {
                result.AddTriangle(subMesh, onAB.position, positions[b], positions[d], onAB.normal,
                                   normals[b], normals[d], onAB.uv, uvs[b], uvs[d]);
                result.AddTriangle(subMesh, onAB.position, positions[d], onAC.position, onAB.normal,
                                   normals[d], onAC.normal, onAB.uv, uvs[d], onAC.uv);
            }
        }
    }
    result.FillArrays();
    return result;
}

void MeshSlice::AddEdge(int subMesh, PartMesh& partMesh, glm::vec3 normal, glm::vec3 vertex1,
                        glm::vec3 vertex2, glm::vec2 uv1, glm::vec2 uv2, bool surfaceForward) {
    if (!edgeSet) {
        edgeVertex = vertex1;
        edgeUV = uv1;
        edgeSet = true;
        return;
    }
    // Turned by the part's own winding rather than by the sign of a cross product: the same
    // facing for every triangle with an area, and a consistent one for the flat triangles of
    // segments in line with the anchor, whose cross product is rounding noise.
    if (surfaceForward) {
        partMesh.AddTriangle(subMesh, edgeVertex, vertex2, vertex1, normal, normal, normal, edgeUV, uv2, uv1);
    } else {
        partMesh.AddTriangle(subMesh, edgeVertex, vertex1, vertex2, normal, normal, normal, edgeUV, uv1, uv2);
    }
}
