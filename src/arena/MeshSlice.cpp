#include "arena/MeshSlice.h"

#include "arena/IcePlatform.h"
#include "arena/PartMesh.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <ranges>
#include <span>
#include <string>
#include <tuple>

namespace {

struct CutPoint {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Where the edge from corner a to corner b meets the plane, with a's attributes blended towards
// b's by the clamped fraction of the way. Interpolated normals are not normalised again.
// The point is worked out from the edge's lesser end, whichever triangle asks, and kept on the
// edge: two triangles sharing an edge, each seeing its own lone corner, then put the cut at the
// very same point. Worked out from the asking corner and unclamped, an edge nearly along the
// plane gave two points apart (or off the edge) and a crack in the piece.
CutPoint CutEdge(const engine::Plane& plane, glm::vec3 a, glm::vec3 b, glm::vec3 normalA, glm::vec3 normalB,
                 glm::vec2 uvA, glm::vec2 uvB) {
    const bool fromB = std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z);
    const glm::vec3 from = fromB ? b : a;
    const glm::vec3 edge = (fromB ? a : b) - from;
    const glm::vec3 u = engine::Plane::Normalized(edge);
    const float along = glm::dot(plane.normal, u);
    const float e = along != 0.0f ? (-glm::dot(plane.normal, from) - plane.distance) / along : 0.0f;
    const float length = glm::length(edge);
    const float fraction = length > 0.0f ? std::clamp(e / length, 0.0f, 1.0f) : 0.0f;
    const float t = fromB ? 1.0f - fraction : fraction;
    return {from + edge * fraction, normalA + (normalB - normalA) * t, uvA + (uvB - uvA) * t};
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
            // GenerateMesh(part, plane, true), then (part, plane, false): both from one pass.
            std::pair<PartMesh, PartMesh> sides = GenerateMeshes(part, plane);
            next.push_back(std::move(sides.first));
            next.push_back(std::move(sides.second));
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

namespace {

// Where a side's corners go while the cut is planned. Room for the most one triangle can add (a
// cut one with two corners kept: two triangles and a cap triangle) is always left past roomEnd.
struct CornerCursor {
    static constexpr std::ptrdiff_t MostPerTriangle = 9;
    std::int32_t* at;
    std::int32_t* roomEnd;
};

CornerCursor CursorAt(std::vector<std::int32_t>& list, std::size_t used) {
    return {list.data() + used, list.data() + list.size() - CornerCursor::MostPerTriangle};
}

// How many triangles of a part are planned for as cut, beyond which the working lists grow when
// needed: all of a small part's (a shard is mostly cut faces), few of a large part's.
constexpr std::size_t CutsPlannedFor = 4096;

// Room for every whole triangle and the planned cuts; MakeRoom grows the list past that.
CornerCursor StartCursor(std::vector<std::int32_t>& list, std::size_t triangles) {
    const std::size_t room =
        3 * triangles + 6 * std::min(triangles, CutsPlannedFor) + CornerCursor::MostPerTriangle;
    if (list.size() < room) {
        list.resize(room);
    }
    return CursorAt(list, 0);
}

[[gnu::noinline]] CornerCursor MakeRoom(std::vector<std::int32_t>& list, CornerCursor cursor) {
    const auto used = static_cast<std::size_t>(cursor.at - list.data());
    list.resize(std::max(list.size() * 2, used + 64));
    return CursorAt(list, used);
}

CornerCursor Put(CornerCursor to, std::initializer_list<std::int32_t> corners) {
    for (const std::int32_t corner : corners) {
        *to.at++ = corner;
    }
    return to;
}

// The triangles a plane cuts, and the cap they give both sides. Kept out of the loop over whole
// triangles, so that loop keeps its few values in registers.
class CutPlanner {
public:
    CutPlanner(const engine::Plane& plane, const MeshSlice::PartMesh& part, std::size_t triangles,
               std::vector<glm::vec3>& madeVertices, std::vector<glm::vec3>& madeNormals,
               std::vector<glm::vec2>& madeUVs)
        : _plane(plane), _part(part), _vertices(madeVertices), _normals(madeNormals), _uvs(madeUVs),
          _frontCap(-plane.normal), _backCap(plane.normal) {
        // Two cut points and four cap corners per cut, and the two anchors.
        const std::size_t planned = 6 * std::min(triangles, CutsPlannedFor) + 2;
        for (auto* list : {&_vertices, &_normals}) {
            list->clear();
            list->reserve(planned);
        }
        _uvs.clear();
        _uvs.reserve(planned);
    }

    // Plans triangle c, of which one or two corners lie on the positive side (kept), into both sides.
    [[gnu::noinline]] std::pair<CornerCursor, CornerCursor>
    Cut(const std::int32_t (&c)[3], const std::uint8_t (&kept)[3], CornerCursor front, CornerCursor back) {
        const std::vector<glm::vec3>& positions = _part.Vertices;
        const std::vector<glm::vec3>& normals = _part.Normals;
        const std::vector<glm::vec2>& uvs = _part.UV;
        // The lone corner, then the other two in the triangle's own order, so it keeps its facing.
        const int s = kept[1] == kept[2] ? 0 : (kept[0] == kept[2] ? 1 : 2);
        const std::int32_t ca = c[s];
        const std::int32_t cb = c[(s + 1) % 3];
        const std::int32_t cc = c[(s + 2) % 3];
        const auto a = static_cast<std::size_t>(ca);
        const auto b = static_cast<std::size_t>(cb);
        const auto d = static_cast<std::size_t>(cc);
        const CutPoint onAB =
            CutEdge(_plane, positions[a], positions[b], normals[a], normals[b], uvs[a], uvs[b]);
        const CutPoint onAC =
            CutEdge(_plane, positions[a], positions[d], normals[a], normals[d], uvs[a], uvs[d]);
        const std::int32_t pA = Make(onAB.position, onAB.normal, onAB.uv);
        const std::int32_t pB = Make(onAC.position, onAC.normal, onAC.uv);

        // The side that keeps a alone gets the triangle (a, pA, pB); the other the quadrilateral
        // of b and c, as (pA, b, c) and (pA, c, pB).
        const bool aloneInFront = kept[s] == 1;
        CornerCursor alone = aloneInFront ? front : back;
        CornerCursor pair = aloneInFront ? back : front;
        // The cap: a fan from the anchor, the first cut point met. The first segment only
        // anchors it. Each cap triangle runs its segment against its own side's surface, so it
        // faces out of its piece, flat ones too (segments in line with the anchor, whose cross
        // product is rounding noise).
        if (!_anchored) {
            _anchored = true;
            _anchor = onAB.position;
            _anchorUV = onAB.uv;
            _frontAnchor = Make(_anchor, _frontCap, _anchorUV);
            _backAnchor = Make(_anchor, _backCap, _anchorUV);
        } else {
            const glm::vec3& aloneCap = aloneInFront ? _frontCap : _backCap;
            const glm::vec3& pairCap = aloneInFront ? _backCap : _frontCap;
            alone =
                Put(alone, {aloneInFront ? _frontAnchor : _backAnchor, Make(onAC.position, aloneCap, onAC.uv),
                            Make(onAB.position, aloneCap, onAB.uv)});
            pair = Put(pair, {aloneInFront ? _backAnchor : _frontAnchor,
                              Make(onAB.position, pairCap, onAB.uv), Make(onAC.position, pairCap, onAC.uv)});
        }
        alone = Put(alone, {ca, pA, pB});
        pair = Put(pair, {pA, cb, cc, pA, cc, pB});
        return aloneInFront ? std::pair{alone, pair} : std::pair{pair, alone};
    }

    bool Anchored() const { return _anchored; }
    glm::vec3 Anchor() const { return _anchor; }
    glm::vec2 AnchorUV() const { return _anchorUV; }

private:
    std::int32_t Make(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        _vertices.push_back(position);
        _normals.push_back(normal);
        _uvs.push_back(uv);
        return ~static_cast<std::int32_t>(_vertices.size() - 1);
    }

    const engine::Plane& _plane;
    const MeshSlice::PartMesh& _part;
    std::vector<glm::vec3>& _vertices;
    std::vector<glm::vec3>& _normals;
    std::vector<glm::vec2>& _uvs;
    // A cap faces out of its piece: against the normal on the positive side, along it behind.
    const glm::vec3 _frontCap;
    const glm::vec3 _backCap;
    // One anchor for the whole cut face, whatever the sub-meshes: fans from an anchor per
    // sub-mesh would each miss the triangle between their anchor and their own chain's ends.
    // Both sides meet the same cut triangles, so they share it.
    bool _anchored = false;
    glm::vec3 _anchor{0.0f};
    glm::vec2 _anchorUV{0.0f};
    std::int32_t _frontAnchor = 0;
    std::int32_t _backAnchor = 0;
};

// One attribute of every corner of a side, read from the part's vertex or the made vertex it
// names. The array is allocated at its final size and written once, with no filling first.
template <class T>
std::vector<T> Gather(std::span<const std::int32_t> corners, const std::vector<T>& source,
                      const std::vector<T>& made) {
    // Through plain pointers: read through the vectors, their data pointers were loaded again for
    // every corner, since the compiler cannot tell they are not what the new array's stores change.
    const T* const from = source.data();
    const T* const fromMade = made.data();
    const auto corner = [from, fromMade](std::int32_t k) -> const T& {
        return k >= 0 ? from[static_cast<std::size_t>(k)] : fromMade[static_cast<std::size_t>(~k)];
    };
#if defined(__cpp_lib_ranges) && !defined(__clang__)
    const auto view = corners | std::views::transform(corner);
    return std::vector<T>(view.begin(), view.end());
#else
    // The browser build's library (LLVM 14's) has no views yet, and clang 14 cannot compile GCC
    // 12's.
    std::vector<T> gathered;
    gathered.reserve(corners.size());
    for (const std::int32_t k : corners) {
        gathered.push_back(corner(k));
    }
    return gathered;
#endif
}

} // namespace

std::pair<MeshSlice::PartMesh, MeshSlice::PartMesh> MeshSlice::GenerateMeshes(const PartMesh& part,
                                                                              const engine::Plane& plane) {
    _kept.resize(part.Vertices.size());
    for (std::size_t v = 0; v < part.Vertices.size(); ++v) {
        _kept[v] = plane.GetSide(part.Vertices[v]) ? 1 : 0;
    }

    // First the plan: for each side, which vertex every corner copies, triangle by triangle in
    // the order the side receives them. The arrays are gathered from it afterwards.
    std::size_t triangles = 0;
    for (const std::vector<std::int32_t>& list : part.Triangles) {
        triangles += list.size() / 3;
    }
    CornerCursor front = StartCursor(_corners[0], triangles);
    CornerCursor back = StartCursor(_corners[1], triangles);
    _subMeshEnds[0].clear();
    _subMeshEnds[1].clear();
    CutPlanner planner(plane, part, triangles, _madeVertices, _madeNormals, _madeUVs);
    const std::uint8_t* kept = _kept.data();
    for (const std::vector<std::int32_t>& list : part.Triangles) {
        const std::int32_t* corner = list.data();
        const std::int32_t* end = corner + (list.size() - list.size() % 3);
        for (; corner != end; corner += 3) {
            const std::int32_t c[3] = {corner[0], corner[1], corner[2]};
            const std::uint8_t k[3] = {kept[static_cast<std::size_t>(c[0])],
                                       kept[static_cast<std::size_t>(c[1])],
                                       kept[static_cast<std::size_t>(c[2])]};
            const int inFront = k[0] + k[1] + k[2];
            if (inFront == 3) {
                front = Put(front, {c[0], c[1], c[2]});
            } else if (inFront == 0) {
                back = Put(back, {c[0], c[1], c[2]});
            } else {
                std::tie(front, back) = planner.Cut(c, k, front, back);
            }
            if (front.at > front.roomEnd) [[unlikely]] {
                front = MakeRoom(_corners[0], front);
            }
            if (back.at > back.roomEnd) [[unlikely]] {
                back = MakeRoom(_corners[1], back);
            }
        }
        _subMeshEnds[0].push_back(static_cast<std::size_t>(front.at - _corners[0].data()));
        _subMeshEnds[1].push_back(static_cast<std::size_t>(back.at - _corners[1].data()));
    }
    edgeSet = planner.Anchored();
    if (edgeSet) {
        edgeVertex = planner.Anchor();
        edgeUV = planner.AnchorUV();
    }

    std::pair<PartMesh, PartMesh> result;
    for (std::size_t side = 0; side < 2; ++side) {
        PartMesh& to = side == 0 ? result.first : result.second;
        const std::vector<std::size_t>& ends = _subMeshEnds[side];
        const std::span<const std::int32_t> corners(_corners[side].data(), ends.empty() ? 0 : ends.back());
        to.Vertices = Gather(corners, part.Vertices, _madeVertices);
        to.Normals = Gather(corners, part.Normals, _madeNormals);
        to.UV = Gather(corners, part.UV, _madeUVs);
        // A list per sub-mesh up to the last that received a triangle; none after it.
        std::size_t used = ends.size();
        while (used > 0 && ends[used - 1] == (used > 1 ? ends[used - 2] : 0)) {
            --used;
        }
        to.Triangles.resize(used);
        for (std::size_t k = 0; k < used; ++k) {
            const std::size_t first = k == 0 ? 0 : ends[k - 1];
            to.Triangles[k].resize(ends[k] - first);
            std::iota(to.Triangles[k].begin(), to.Triangles[k].end(), static_cast<std::int32_t>(first));
        }
        to.GrowBoundsFromOrigin();
    }
    return result;
}
