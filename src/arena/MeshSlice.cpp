#include "arena/MeshSlice.h"

#include "arena/EdgeCrossing.h"
#include "arena/IcePlatform.h"
#include "arena/PartMesh.h"
#include "arena/PlaneSides.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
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

// The cut point on an edge from corner a to corner b, with a's attributes blended towards b's by
// the fraction of the way. Interpolated normals are not normalised again.
CutPoint Blend(const EdgeCrossing& crossing, glm::vec3 normalA, glm::vec3 normalB, glm::vec2 uvA,
               glm::vec2 uvB) {
    return {crossing.position, normalA + (normalB - normalA) * crossing.t, uvA + (uvB - uvA) * crossing.t};
}

CutPoint CutEdge(const engine::Plane& plane, glm::vec3 a, glm::vec3 b, glm::vec3 normalA, glm::vec3 normalB,
                 glm::vec2 uvA, glm::vec2 uvB) {
    return Blend(EdgeCrossing::Of(plane, a, b), normalA, normalB, uvA, uvB);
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

// The triangles a plane cuts, and the cap they give both sides. The plan only numbers the
// vertices a cut makes; Fill works them out afterwards, all cuts in one loop, where the square
// roots and divisions of one cut overlap the next one's instead of stalling the plan.
class CutPlanner {
public:
    // Each cut makes six vertices: its two cut points, then both as cap corners of the front
    // (facing against the plane's normal) and of the back. The first cut's front and back corners
    // of its first cut point are the cap's anchors; its other two cap corners go unused.
    static constexpr std::size_t MadePerCut = 6;

    CutPlanner(std::size_t triangles, std::vector<std::int32_t>& cutCorners) : _cutCorners(cutCorners) {
        const std::size_t planned = 3 * std::min(triangles, CutsPlannedFor);
        if (_cutCorners.size() < planned) {
            _cutCorners.resize(planned);
        }
        _room = _cutCorners.size();
    }

    // Plans triangle c, of which one or two corners lie on the positive side (kept), into both sides.
    // Which corner is alone and on which side is a coin toss for the branch predictor, so it is
    // looked up and selected rather than branched on.
    std::pair<CornerCursor, CornerCursor> Cut(const std::int32_t (&c)[3], const std::uint8_t (&kept)[3],
                                              CornerCursor front, CornerCursor back) {
        if (3 * _cuts + 3 > _room) [[unlikely]] {
            _cutCorners.resize(std::max(2 * _cutCorners.size(), std::size_t{192}));
            _room = _cutCorners.size();
        }
        // The lone corner, then the other two in the triangle's own order, so it keeps its facing:
        // by the corners kept (bit k for corner k), the corner that differs from the other two.
        static constexpr std::uint8_t LoneCorner[8] = {0, 0, 1, 2, 2, 1, 0, 0};
        static constexpr std::size_t Next[3] = {1, 2, 0};
        const std::size_t s = LoneCorner[kept[0] | kept[1] << 1 | kept[2] << 2];
        const std::int32_t ca = c[s];
        const std::int32_t cb = c[Next[s]];
        const std::int32_t cc = c[Next[Next[s]]];
        std::int32_t* const record = _cutCorners.data() + 3 * _cuts;
        record[0] = ca;
        record[1] = cb;
        record[2] = cc;
        const auto first = static_cast<std::int32_t>(MadePerCut * _cuts++);
        const std::int32_t pA = ~first;
        const std::int32_t pB = ~(first + 1);

        // The side that keeps a alone gets the triangle (a, pA, pB); the other the quadrilateral
        // of b and c, as (pA, b, c) and (pA, c, pB).
        const bool aloneInFront = kept[s] == 1;
        CornerCursor alone = aloneInFront ? front : back;
        CornerCursor pair = aloneInFront ? back : front;
        // The cap: a fan from the anchor, the first cut point met. The first segment only
        // anchors it. Each cap triangle runs its segment against its own side's surface, so it
        // faces out of its piece, flat ones too (segments in line with the anchor, whose cross
        // product is rounding noise).
        if (!_anchored) [[unlikely]] {
            _anchored = true;
            _frontAnchor = ~(first + 2);
            _backAnchor = ~(first + 4);
        } else {
            const std::int32_t aloneCap = aloneInFront ? first + 2 : first + 4;
            const std::int32_t pairCap = aloneInFront ? first + 4 : first + 2;
            alone = Put(alone, {aloneInFront ? _frontAnchor : _backAnchor, ~(aloneCap + 1), ~aloneCap});
            pair = Put(pair, {aloneInFront ? _backAnchor : _frontAnchor, ~pairCap, ~(pairCap + 1)});
        }
        alone = Put(alone, {ca, pA, pB});
        pair = Put(pair, {pA, cb, cc, pA, cc, pB});
        return aloneInFront ? std::pair{alone, pair} : std::pair{pair, alone};
    }

    // The vertices the plan numbered, into the made lists (resized to hold them); returns the box
    // of the cut points, which both sides hold, and whether one of them has a NaN coordinate.
    std::pair<PlaneSides::Box, bool> Fill(const engine::Plane& plane, const MeshSlice::PartMesh& part,
                                          std::vector<glm::vec3>& madeVertices,
                                          std::vector<glm::vec3>& madeNormals,
                                          std::vector<glm::vec2>& madeUVs) const {
        // The lists keep the length they once reached, so a cut writes into them without
        // filling them first.
        const std::size_t made = MadePerCut * _cuts;
        if (madeVertices.size() < made) {
            madeVertices.resize(made);
            madeNormals.resize(made);
            madeUVs.resize(made);
        }
        const glm::vec3* const positions = part.Vertices.data();
        const glm::vec3* const normals = part.Normals.data();
        const glm::vec2* const uvs = part.UV.data();
        glm::vec3* toPosition = madeVertices.data();
        glm::vec3* toNormal = madeNormals.data();
        glm::vec2* toUV = madeUVs.data();
        // A cap faces out of its piece: against the normal on the positive side, along it behind.
        const glm::vec3 frontCap = -plane.normal;
        const glm::vec3 backCap = plane.normal;
        PlaneSides::Box box;
        bool anyNaN = false;
        // Two cuts at a time, four edges side by side; an odd last cut is worked out twice.
        for (std::size_t cut = 0; cut < _cuts; cut += 2) {
            const std::int32_t* const records[2] = {_cutCorners.data() + 3 * cut,
                                                    _cutCorners.data() + 3 * std::min(cut + 1, _cuts - 1)};
            glm::vec3 from[4];
            glm::vec3 to[4];
            for (std::size_t k = 0; k < 2; ++k) {
                const glm::vec3 a = positions[static_cast<std::size_t>(records[k][0])];
                from[2 * k] = a;
                from[2 * k + 1] = a;
                to[2 * k] = positions[static_cast<std::size_t>(records[k][1])];
                to[2 * k + 1] = positions[static_cast<std::size_t>(records[k][2])];
            }
            EdgeCrossing crossings[4];
            EdgeCrossing::OfFour(plane, from, to, crossings);
            for (std::size_t k = 0; k < 2 && cut + k < _cuts; ++k) {
                const auto a = static_cast<std::size_t>(records[k][0]);
                const auto b = static_cast<std::size_t>(records[k][1]);
                const auto d = static_cast<std::size_t>(records[k][2]);
                const CutPoint onAB = Blend(crossings[2 * k], normals[a], normals[b], uvs[a], uvs[b]);
                const CutPoint onAC = Blend(crossings[2 * k + 1], normals[a], normals[d], uvs[a], uvs[d]);
                box.Grow(onAB.position);
                box.Grow(onAC.position);
                for (const glm::vec3& p : {onAB.position, onAC.position}) {
                    anyNaN |= std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
                }
                for (std::size_t m = 0; m < MadePerCut; m += 2) {
                    toPosition[m] = onAB.position;
                    toPosition[m + 1] = onAC.position;
                    toUV[m] = onAB.uv;
                    toUV[m + 1] = onAC.uv;
                }
                toNormal[0] = onAB.normal;
                toNormal[1] = onAC.normal;
                toNormal[2] = frontCap;
                toNormal[3] = frontCap;
                toNormal[4] = backCap;
                toNormal[5] = backCap;
                toPosition += MadePerCut;
                toNormal += MadePerCut;
                toUV += MadePerCut;
            }
        }
        return {box, anyNaN};
    }

    // The cap's anchor, once a cut was planned: its first cut point, after Fill.
    bool Anchored() const { return _anchored; }

private:
    // The corners of each cut triangle, its lone corner first.
    std::vector<std::int32_t>& _cutCorners;
    std::size_t _cuts = 0;
    std::size_t _room = 0;
    // One anchor for the whole cut face, whatever the sub-meshes: fans from an anchor per
    // sub-mesh would each miss the triangle between their anchor and their own chain's ends.
    // Both sides meet the same cut triangles, so they share it.
    bool _anchored = false;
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

// Counts up from value: a side's index list, as the vector's range constructor and assign take it,
// is then allocated at its final size and written once, with no filling first.
struct Counter {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::int32_t*;
    using reference = std::int32_t;

    std::int32_t value;

    std::int32_t operator*() const { return value; }
    Counter& operator++() {
        ++value;
        return *this;
    }
    Counter& operator--() {
        --value;
        return *this;
    }
    Counter& operator+=(difference_type n) {
        value = static_cast<std::int32_t>(value + n);
        return *this;
    }
    difference_type operator-(Counter other) const { return difference_type{value} - other.value; }
    bool operator==(const Counter&) const = default;
};

} // namespace

std::pair<MeshSlice::PartMesh, MeshSlice::PartMesh> MeshSlice::GenerateMeshes(const PartMesh& part,
                                                                              const engine::Plane& plane) {
    const PlaneSides sides = PlaneSides::Sort(plane, part.Vertices, _kept);
    // A side's box is its vertices' and the cut points' when every vertex is in a triangle and
    // no coordinate is a NaN; otherwise it is grown over the side's arrays.
    _used.assign(part.Vertices.size(), 0);
    std::uint8_t* const used = _used.data();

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
    CutPlanner planner(triangles, _cutCorners);
    const std::uint8_t* kept = _kept.data();
    for (const std::vector<std::int32_t>& list : part.Triangles) {
        const std::int32_t* corner = list.data();
        const std::int32_t* end = corner + (list.size() - list.size() % 3);
        for (; corner != end; corner += 3) {
            const std::int32_t c[3] = {corner[0], corner[1], corner[2]};
            const std::uint8_t k[3] = {kept[static_cast<std::size_t>(c[0])],
                                       kept[static_cast<std::size_t>(c[1])],
                                       kept[static_cast<std::size_t>(c[2])]};
            used[static_cast<std::size_t>(c[0])] = 1;
            used[static_cast<std::size_t>(c[1])] = 1;
            used[static_cast<std::size_t>(c[2])] = 1;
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
    const auto [cutBox, cutNaN] = planner.Fill(plane, part, _madeVertices, _madeNormals, _madeUVs);
    const bool boxesKnown =
        !sides.anyNaN && !cutNaN && (_used.empty() || std::memchr(used, 0, _used.size()) == nullptr);
    edgeSet = planner.Anchored();
    if (edgeSet) {
        edgeVertex = _madeVertices.front();
        edgeUV = _madeUVs.front();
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
        std::size_t lists = ends.size();
        while (lists > 0 && ends[lists - 1] == (lists > 1 ? ends[lists - 2] : 0)) {
            --lists;
        }
        to.Triangles.resize(lists);
        for (std::size_t k = 0; k < lists; ++k) {
            const std::size_t first = k == 0 ? 0 : ends[k - 1];
            to.Triangles[k].assign(Counter{static_cast<std::int32_t>(first)},
                                   Counter{static_cast<std::int32_t>(ends[k])});
        }
        if (boxesKnown) {
            PlaneSides::Box box = side == 0 ? sides.front : sides.back;
            box.Grow(cutBox);
            to.SetBox(box.low, box.high);
        } else {
            to.GrowBoundsFromOrigin();
        }
    }
    return result;
}
