#include "arena/MeshSlice.h"

#include "MeshCheck.h"
#include "MeshSliceAccess.h"
#include "arena/IcePlatform.h"
#include "arena/PartMesh.h"
#include "engine/core/Engine.h"
#include "engine/core/EulerAngles.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace {

using Part = MeshSlice::PartMesh;
using engine::Plane;

// Copies a mesh into the form the slicer works on. The box is carried over as well, since random
// planes are later drawn from it.
Part PartOf(const engine::Mesh& mesh) {
    Part part;
    part.Vertices = mesh.Vertices();
    part.Normals = mesh.Normals();
    part.UV = mesh.UV();
    part.Triangles = mesh.AllTriangles();
    part.SetBounds(mesh.GetBounds());
    return part;
}

// Whole triangles only: the division drops indices left over at the end of a list, so a list of 7
// counts as 2.
std::size_t TriangleCount(const Part& part) {
    std::size_t n = 0;
    for (const auto& list : part.Triangles) {
        n += list.size() / 3;
    }
    return n;
}

// The volume is signed, and positive when the triangles face outwards, so a piece turned inside
// out would show up as negative.
double Volume(const Part& part) {
    return meshkit::SignedVolume(part.Vertices, part.Triangles);
}

// Corners within 1e-5 of each other should count as one here, because cut pieces do not share
// vertices between triangles.
bool Closed(const Part& part) {
    return meshkit::CheckClosure(part.Vertices, part.Triangles, 1e-5f).Closed();
}

// One triangle whose corners carry distinct normals and texture coordinates.
Part Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    Part part;
    part.Vertices = {a, b, c};
    part.Normals = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    part.UV = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    part.Triangles = {{0, 1, 2}};
    return part;
}

// One triangle, one plane and the number of triangles expected on each side, flat ones included.
struct TriangleCase {
    const char* name;
    glm::vec3 a, b, c;
    Plane plane;
    std::size_t positive; // triangles of the positive-side result
    std::size_t other;    // of the rest
    bool capped;          // whether the cut met the plane, so each result's cap has its anchor
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TriangleCase& k, std::ostream* out) {
    *out << k.name;
}

// The signed distance is the dot product with the normal plus the second member, so here it is
// simply x.
const Plane AlongX{{1.0f, 0.0f, 0.0f}, 0.0f};

class TriangleCut : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(TriangleCut, SplitsTheTriangleBetweenTheTwoSides) {
    const TriangleCase& k = GetParam();
    MeshSlice slicer;
    const Part source = Triangle(k.a, k.b, k.c);
    const Part positive = MeshSliceAccess::GenerateMesh(slicer, source, k.plane, true);
    // edgeSet is read after each of the two calls because the next call works on the same slicer
    // and could change it.
    EXPECT_EQ(slicer.edgeSet, k.capped);
    const Part other = MeshSliceAccess::GenerateMesh(slicer, source, k.plane, false);
    EXPECT_EQ(slicer.edgeSet, k.capped);

    EXPECT_EQ(TriangleCount(positive), k.positive);
    EXPECT_EQ(TriangleCount(other), k.other);
    // A single cut triangle gives each cap its first segment only: no cap triangle.
    for (const Part* part : {&positive, &other}) {
        // Each triangle brings three vertices of its own, with no sharing, so the vertex count is
        // fixed by the triangle count.
        EXPECT_EQ(part->Vertices.size(), 3 * TriangleCount(*part));
        EXPECT_EQ(part->Normals.size(), part->Vertices.size());
        EXPECT_EQ(part->UV.size(), part->Vertices.size());
        if (part->Vertices.empty()) {
            EXPECT_TRUE(part->Triangles.empty()) << "an empty part has no sub-mesh lists";
            EXPECT_EQ(part->Bounds(), engine::Bounds{});
        }
    }
    // Cut points are interpolated and may miss the plane by rounding, hence the small tolerance on
    // both sides.
    for (const glm::vec3& v : positive.Vertices) {
        EXPECT_GE(k.plane.SignedDistance(v), -1e-6f);
    }
    for (const glm::vec3& v : other.Vertices) {
        EXPECT_LE(k.plane.SignedDistance(v), 1e-6f);
    }
    // Both sides together cover the triangle exactly, facing as it does.
    const glm::vec3 whole = glm::cross(k.b - k.a, k.c - k.a);
    // Each cross product is twice a triangle's area along its facing. For OneCornerInFront the
    // whole is (0, 0, -2), the front gives -0.5 and the two back triangles -1.5 together. Flat
    // triangles add nothing, and one turned the wrong way round would spoil the sum.
    glm::vec3 covered(0.0f);
    for (const Part* part : {&positive, &other}) {
        for (std::size_t i = 0; i < part->Vertices.size(); i += 3) {
            covered += glm::cross(part->Vertices[i + 1] - part->Vertices[i],
                                  part->Vertices[i + 2] - part->Vertices[i]);
        }
    }
    EXPECT_NEAR(glm::distance(covered, whole), 0.0f, 1e-5f);
}

// Only a distance above zero counts as in front, so a triangle lying in the plane goes whole to
// the other side. A cut leaves one triangle on the side with a single corner and two on the side
// with a pair, whose share is a quad.
INSTANTIATE_TEST_SUITE_P(
    MeshSlice, TriangleCut,
    ::testing::Values(TriangleCase{"MissedInFront", {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, AlongX, 1, 0, false},
                      TriangleCase{"MissedBehind", {-1, 0, 0}, {-2, 0, 0}, {-1, 1, 0}, AlongX, 0, 1, false},
                      TriangleCase{"LyingInThePlane", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, AlongX, 0, 1, false},
                      // The corner on the plane counts behind it: the front keeps the whole triangle plus a
                      // flat one where both cut points fall on that corner; the back gets a flat one.
                      TriangleCase{"CornerOnThePlane", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, AlongX, 2, 1, true},
                      TriangleCase{"OneCornerInFront", {1, 0, 0}, {-1, 0, 0}, {-1, 1, 0}, AlongX, 1, 2, true},
                      TriangleCase{"TwoCornersInFront", {-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, AlongX, 2, 1, true},
                      TriangleCase{
                          "FlatTriangleAcross", {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, AlongX, 1, 2, true},
                      // A plane of no normal has no positive side.
                      TriangleCase{"ZeroNormal", {1, 0, 0}, {-1, 0, 0}, {-1, 1, 0}, Plane{}, 0, 1, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MeshSliceCut, CutPointsCarryAttributesInterpolatedAlongTheirEdges) {
    // x = 0.75 crosses a→b and a→c a quarter of the way from a.
    const Part source = Triangle({1, 0, 0}, {0, 0, 0}, {0, 2, 0});
    // The second member is the negated distance of the plane from the origin along its normal: x -
    // 0.75 is zero at x = 0.75.
    const Plane plane{{1.0f, 0.0f, 0.0f}, -0.75f};
    MeshSlice slicer;
    const Part front = MeshSliceAccess::GenerateMesh(slicer, source, plane, true);
    // The values follow from the quarter: a→b runs from x = 1 to x = 0, giving 0.75, and its
    // texture coordinate from (0, 0) to (1, 0), giving (0.25, 0).
    EXPECT_EQ(slicer.edgeVertex, glm::vec3(0.75f, 0.0f, 0.0f)) << "the anchor is the cut on a→b";
    EXPECT_EQ(slicer.edgeUV, glm::vec2(0.25f, 0.0f));
    ASSERT_EQ(front.Vertices.size(), 3u);
    const glm::vec3 pA(0.75f, 0.0f, 0.0f);
    const glm::vec3 pB(0.75f, 0.5f, 0.0f);
    EXPECT_EQ(front.Vertices[0], glm::vec3(1, 0, 0));
    EXPECT_NEAR(glm::distance(front.Vertices[1], pA), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(front.Vertices[2], pB), 0.0f, 1e-6f);
    // Normals blend without being normalised again.
    EXPECT_NEAR(glm::distance(front.Normals[1], glm::vec3(0.75f, 0.25f, 0.0f)), 0.0f, 1e-6f);
    // Three quarters of a's normal (1, 0, 0) and one quarter of c's (0, 0, 1); its length is about
    // 0.79, not 1.
    EXPECT_NEAR(glm::distance(front.Normals[2], glm::vec3(0.75f, 0.0f, 0.25f)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(front.UV[1], glm::vec2(0.25f, 0.0f)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(front.UV[2], glm::vec2(0.0f, 0.25f)), 0.0f, 1e-6f);

    const Part back = MeshSliceAccess::GenerateMesh(slicer, source, plane, false);
    // The back keeps two corners and two cut points, a quad drawn as two triangles with six
    // vertices of their own. Its cut points are compared with the front's without tolerance, since
    // any difference would open a gap between the pieces.
    ASSERT_EQ(back.Vertices.size(), 6u);
    // (pA, b, c) then (pA, c, pB), with the same cut points as the front.
    EXPECT_EQ(back.Vertices[0], front.Vertices[1]);
    EXPECT_EQ(back.Vertices[1], glm::vec3(0, 0, 0));
    EXPECT_EQ(back.Vertices[2], glm::vec3(0, 2, 0));
    EXPECT_EQ(back.Vertices[3], front.Vertices[1]);
    EXPECT_EQ(back.Vertices[4], glm::vec3(0, 2, 0));
    EXPECT_EQ(back.Vertices[5], front.Vertices[2]);
    EXPECT_EQ(back.Normals[5], front.Normals[2]);
    EXPECT_EQ(back.UV[3], front.UV[1]);
    // The part's box grew from the zero box at the origin, which it therefore holds.
    EXPECT_EQ(front.Bounds().Min(), glm::vec3(0.0f));
    // The far corner takes x from the uncut corner a, at 1, and y from the cut on a→c, at 0.5.
    EXPECT_EQ(front.Bounds().Max(), glm::vec3(1.0f, 0.5f, 0.0f));
}

TEST(MeshSliceCut, AddTriangleAppendsToItsSubMeshAndGrowsTheBoxFromTheOrigin) {
    Part part;
    const glm::vec3 n1(1, 0, 0), n2(0, 1, 0), n3(0, 0, 1);
    const glm::vec2 uv1(0, 0), uv2(1, 0), uv3(0, 1);
    // Sub-mesh 2 is named first on purpose: lists 0 and 1 have to appear before it. The second
    // triangle then goes into list 0 but still gets indices 3, 4 and 5, because the vertices are
    // one common list.
    part.AddTriangle(2, {1, 2, 3}, {4, 5, 6}, {2, 1, 3}, n1, n2, n3, uv1, uv2, uv3);
    part.AddTriangle(0, {-1, 2, 1}, {0, 3, 1}, {1, 2, 2}, n3, n2, n1, uv3, uv2, uv1);
    // Sub-meshes below the one named are made empty; indices count the vertices so far.
    EXPECT_EQ(part._Triangles, (std::vector<std::vector<std::int32_t>>{{3, 4, 5}, {}, {0, 1, 2}}));
    EXPECT_EQ(part._Verticies.size(), 6u);
    EXPECT_EQ(part._Verticies[3], glm::vec3(-1, 2, 1));
    EXPECT_EQ(part._Normals[1], n2);
    EXPECT_EQ(part._UVs[3], uv3);
    // The zero box at the origin, grown: it holds the origin though no triangle comes near it.
    EXPECT_EQ(part.Bounds().Min(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(part.Bounds().Max(), glm::vec3(4, 5, 6));

    // FillArrays hands the working lists over to the final arrays and leaves them empty. The
    // contents and the order stay as they were added.
    part.FillArrays();
    EXPECT_EQ(part.Triangles, (std::vector<std::vector<std::int32_t>>{{3, 4, 5}, {}, {0, 1, 2}}));
    EXPECT_EQ(part.Vertices.size(), 6u);
    EXPECT_EQ(part.Vertices[4], glm::vec3(0, 3, 1));
    EXPECT_EQ(part.Normals[5], n1);
    EXPECT_EQ(part.UV[2], uv3);
    EXPECT_TRUE(part._Verticies.empty() && part._Triangles.empty() && part._Normals.empty() &&
                part._UVs.empty());
}

// The box of frozen arrays must be the one AddTriangle grows, to the bit: signed zeros and NaN
// corners included, on every length (the fast paths take triangles in groups and leave a tail).
TEST(MeshSliceCut, BoxOfFrozenArraysIsTheOneAddTriangleGrows) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    std::uniform_int_distribution<int> oddity(0, 9);
    const auto coordinate = [&] {
        switch (oddity(random)) {
        case 0:
            return -0.0f;
        case 1:
            return 0.0f;
        case 2:
            return std::nanf("");
        default:
            return unit(random);
        }
    };
    const auto bits = [](glm::vec3 v) {
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(v.x),
                                            std::bit_cast<std::uint32_t>(v.y),
                                            std::bit_cast<std::uint32_t>(v.z)};
    };
    for (int triangles = 0; triangles <= 40; ++triangles) {
        for (const bool oneSign : {false, true}) {
            Part grown;
            const glm::vec3 n(0.0f);
            const glm::vec2 uv(0.0f);
            for (int t = 0; t < triangles; ++t) {
                glm::vec3 c[3];
                for (glm::vec3& corner : c) {
                    corner = {coordinate(), coordinate(), coordinate()};
                    if (oneSign) { // all below zero: the box's zero corner never moves up
                        corner = -glm::abs(corner) - glm::vec3(0.5f);
                    }
                }
                grown.AddTriangle(0, c[0], c[1], c[2], n, n, n, uv, uv, uv);
            }
            Part frozen;
            frozen.Vertices = grown._Verticies;
            frozen.SetBounds(engine::Bounds{glm::vec3(7.0f), glm::vec3(1.0f)}); // replaced, not grown
            frozen.GrowBoundsFromOrigin();
            const engine::Bounds want = grown.Bounds();
            const engine::Bounds got = frozen.Bounds();
            EXPECT_EQ(bits(got.center), bits(want.center)) << triangles << " triangles";
            EXPECT_EQ(bits(got.extents), bits(want.extents)) << triangles << " triangles";
        }
    }
}

// Convex meshes of one and of two sub-meshes, off the origin.
engine::Mesh Shifted(engine::MeshPtr mesh, glm::vec3 by) {
    // The mesh behind the pointer is changed itself, and the caller gets a copy of it.
    std::vector<glm::vec3> v = mesh->Vertices();
    for (glm::vec3& p : v) {
        p += by;
    }
    mesh->SetVertices(std::move(v));
    // The old box still describes the unmoved vertices, and PartOf copies the box as it finds it.
    mesh->RecalculateBounds();
    return *mesh;
}

// Every other triangle moves to sub-mesh 1, so each cut face crosses both sub-meshes many times.
engine::Mesh Interleaved(engine::Mesh mesh) {
    // A copy of the indices, because SetTriangles below replaces the very list being read. Only
    // sub-mesh 0 is looked at, so the mesh must come in with a single one.
    const std::vector<std::int32_t> all = mesh.Triangles(0);
    std::vector<std::int32_t> even;
    std::vector<std::int32_t> odd;
    for (std::size_t t = 0; t < all.size(); t += 3) {
        // t / 3 is the triangle's number, so triangles 0, 2, 4 stay and 1, 3, 5 move. The vertices
        // are untouched and keep serving both lists.
        auto& to = (t / 3) % 2 == 0 ? even : odd;
        to.insert(to.end(), all.begin() + static_cast<long>(t), all.begin() + static_cast<long>(t) + 3);
    }
    mesh.SetTriangles(0, even);
    mesh.SetTriangles(1, odd);
    return mesh;
}

struct ConvexCase {
    const char* name;
    engine::Mesh mesh;
};

void PrintTo(const ConvexCase& k, std::ostream* out) {
    *out << k.name;
}

class ConvexCut : public ::testing::TestWithParam<ConvexCase> {};

// Random planes in every direction, each part cut once more: every piece is closed, its cap
// faces out of it, and the two volumes of each cut add up to the volume cut.
TEST_P(ConvexCut, PiecesAreClosedAndKeepTheVolume) {
    const Part whole = PartOf(GetParam().mesh);
    const double volume = Volume(whole);
    ASSERT_GT(volume, 0.0);
    ASSERT_TRUE(Closed(whole));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Drawn one by one: the order a function's arguments are worked out in is the compiler's, and
    // each order's planes must hold.
    const auto draw3 = [&] {
        glm::vec3 v;
        v.x = unit(random);
        v.y = unit(random);
        v.z = unit(random);
        return v;
    };
    const auto randomPlane = [&](const engine::Bounds& box) {
        const glm::vec3 through = box.center + draw3() * box.extents * 0.8f;
        return Plane::Through(through, draw3());
    };
    const auto checkCut = [](MeshSlice& slicer, const Part& part, const Plane& plane, Part& front,
                             Part& back) {
        front = MeshSliceAccess::GenerateMesh(slicer, part, plane, true);
        back = MeshSliceAccess::GenerateMesh(slicer, part, plane, false);
        EXPECT_TRUE(Closed(front));
        EXPECT_TRUE(Closed(back));
        const double total = Volume(part);
        EXPECT_NEAR(Volume(front) + Volume(back), total, 1e-6 * total);
        EXPECT_GE(Volume(front), -1e-9);
        EXPECT_GE(Volume(back), -1e-9);
        for (const auto& [piece, capNormal] :
             {std::pair{&front, -plane.normal}, std::pair{&back, plane.normal}}) {
            for (const auto& list : piece->Triangles) {
                for (std::size_t t = 0; t < list.size(); t += 3) {
                    const auto i = static_cast<std::size_t>(list[t]);
                    if (piece->Normals[i] != capNormal || piece->Normals[i + 1] != capNormal) {
                        continue;
                    }
                    const glm::vec3 facing = glm::cross(piece->Vertices[i + 1] - piece->Vertices[i],
                                                        piece->Vertices[i + 2] - piece->Vertices[i]);
                    if (glm::length(facing) > 1e-5f) {
                        EXPECT_GT(glm::dot(facing, capNormal), 0.0f) << "a cap triangle faces into its piece";
                    }
                }
            }
        }
    };
    MeshSlice slicer;
    for (int i = 0; i < 25; ++i) {
        Part front;
        Part back;
        checkCut(slicer, whole, randomPlane(whole.Bounds()), front, back);
        if (TriangleCount(front) > 0 && TriangleCount(back) > 0) {
            Part again;
            Part rest;
            glm::vec3 low = front.Vertices.front();
            glm::vec3 high = low;
            for (const glm::vec3& v : front.Vertices) {
                low = glm::min(low, v);
                high = glm::max(high, v);
            }
            checkCut(slicer, front, randomPlane({(low + high) * 0.5f, (high - low) * 0.5f}), again, rest);
        }
        if (HasFailure()) {
            FAIL() << "at plane " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    MeshSlice, ConvexCut,
    ::testing::Values(ConvexCase{"Box", Shifted(engine::MakeBox({2.0f, 1.0f, 3.0f}), {3.0f, 0.5f, -1.0f})},
                      ConvexCase{"Sphere", Shifted(engine::MakeSphere(1.0f, 14, 9), {0.5f, 0.0f, 0.0f})},
                      ConvexCase{"BoxOfTwoSubMeshes", Interleaved(Shifted(engine::MakeBox({2.0f, 1.0f, 3.0f}),
                                                                          {3.0f, 0.5f, -1.0f}))},
                      ConvexCase{"SphereOfTwoSubMeshes",
                                 Interleaved(Shifted(engine::MakeSphere(1.0f, 14, 9), {0.5f, 0.0f, 0.0f}))}),
    [](const auto& param) { return std::string(param.param.name); });

// Sub-meshes with nothing in them, first, between and last, and a stray index past the last
// whole triangle.
engine::Mesh WithGaps(engine::Mesh mesh) {
    const std::vector<std::int32_t> all = mesh.Triangles(0);
    // Dividing by 6 before multiplying by 3 puts the split between two triangles: 9 indices give
    // 3, where plain halving would give 4 and tear a triangle apart.
    const auto half = static_cast<long>(all.size() / 6 * 3);
    std::vector<std::int32_t> second(all.begin() + half, all.end());
    // The last list now has one index too many, which a cut must ignore as it makes no triangle.
    second.push_back(0);
    mesh.SetTriangles(0, {});
    mesh.SetTriangles(1, {all.begin(), all.begin() + half});
    mesh.SetTriangles(2, {});
    mesh.SetTriangles(3, second);
    mesh.SetTriangles(4, {});
    return mesh;
}

// Thin triangles side by side across x = 0, every one cut with two corners in front: far more
// cut faces than the slicer plans its working lists for.
Part CombAcrossX(int teeth) {
    // The part's box is left as it was made, so the comb is used with fixed planes only and not
    // with those drawn from a box.
    Part part;
    for (int i = 0; i < teeth; ++i) {
        const float y = 0.01f * static_cast<float>(i);
        // The count is taken before the three corners are added, so it is the index of the tooth's
        // first corner.
        const auto first = static_cast<std::int32_t>(part.Vertices.size());
        part.Vertices.insert(part.Vertices.end(),
                             {{-1.0f, y, 0.0f}, {1.0f, y, 0.5f}, {1.0f, y + 0.01f, 0.0f}});
        part.Normals.insert(part.Normals.end(), {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
        part.UV.insert(part.UV.end(), {{0.0f, y}, {1.0f, y}, {1.0f, 0.5f}});
        // Teeth alternate between two sub-meshes. Tooth 0 creates the first list and tooth 1 the
        // second; from then on both exist.
        if (part.Triangles.size() <= static_cast<std::size_t>(i % 2)) {
            part.Triangles.emplace_back();
        }
        part.Triangles[static_cast<std::size_t>(i % 2)].insert(
            part.Triangles[static_cast<std::size_t>(i % 2)].end(), {first, first + 1, first + 2});
    }
    return part;
}

// Every coordinate's bits, so that NaN corners compare too.
template <class Vec> std::vector<std::uint32_t> CoordinateBits(const std::vector<Vec>& points) {
    std::vector<std::uint32_t> bits;
    for (const Vec& point : points) {
        for (int axis = 0; axis < Vec::length(); ++axis) {
            bits.push_back(std::bit_cast<std::uint32_t>(point[axis]));
        }
    }
    return bits;
}

// The two-sided cut the game uses must give what the one-sided cut, triangle by triangle, gives:
// down to the last bit, the order of the triangles, the sub-mesh lists and the box.
TEST(MeshSliceCut, BothSidesInOnePassGiveExactlyWhatGenerateMeshGives) {
    const Part sphere = PartOf(Interleaved(Shifted(engine::MakeSphere(1.0f, 24, 16), {0.5f, 0.0f, 0.0f})));
    const Part gaps = PartOf(WithGaps(Shifted(engine::MakeSphere(1.0f, 14, 9), {0.0f, 0.0f, 0.0f})));
    const Part box = PartOf(Shifted(engine::MakeBox({2.0f, 1.0f, 3.0f}), {3.0f, 0.5f, -1.0f}));
    const Part comb = CombAcrossX(6000);
    // Vertices no triangle names, far out on either side: neither side's box holds them.
    Part strays = sphere;
    strays.Vertices.insert(strays.Vertices.end(), {{9.0f, 9.0f, 9.0f}, {-9.0f, -9.0f, -9.0f}});
    strays.Normals.insert(strays.Normals.end(), 2, glm::vec3(0.0f, 1.0f, 0.0f));
    strays.UV.insert(strays.UV.end(), 2, glm::vec2(0.0f));
    // A NaN in a triangle's second corner hides its third corner's coordinate from the box: here
    // the highest y, of a triangle left whole behind a plane that cuts the other.
    Part nanCorner;
    nanCorner.Vertices = {{-1.0f, 0.0f, 0.0f}, {-1.0f, std::nanf(""), 1.0f}, {-2.0f, 5.0f, 0.0f},
                          {1.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 1.0f},          {-1.0f, 1.0f, 0.0f}};
    nanCorner.Normals.assign(6, glm::vec3(0.0f, 0.0f, 1.0f));
    nanCorner.UV.assign(6, glm::vec2(0.5f));
    nanCorner.Triangles = {{0, 1, 2, 3, 4, 5}};
    // Planes through a vertex hold it exactly: its distance is its own dot product taken away.
    std::vector<std::pair<const Part*, Plane>> cases = {
        {&nanCorner, Plane{{1.0f, 0.0f, 0.0f}, 0.0f}},
        {&sphere, Plane::Through(sphere.Vertices[40], {1.0f, 0.0f, 0.2f})},
        {&strays, Plane::Through(sphere.Vertices[40], {1.0f, 0.0f, 0.2f})},
        {&gaps, Plane::Through(glm::vec3(0.0f), {0.3f, 0.0f, 0.9f})},
        {&gaps, Plane{}},                                                        // no positive side
        {&box, Plane::Through(glm::vec3(4.0f, 1.0f, 0.5f), {1.0f, 0.0f, 1.0f})}, // along an edge
        {&box, Plane{{1.0f, 0.0f, 0.0f}, -4.0f}},                                // a face in the plane
        {&box, Plane{{1.0f, 0.0f, 0.0f}, -10.0f}},                               // missing the box
        {&comb, Plane{{1.0f, 0.0f, 0.0f}, 0.0f}},
        {&comb, Plane{{-1.0f, 0.0f, 0.0f}, 0.0f}},
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (const Part* part : {&sphere, &gaps, &box}) {
        for (int i = 0; i < 8; ++i) {
            const engine::Bounds box3 = part->Bounds();
            cases.emplace_back(
                part, Plane::Through(box3.center +
                                         glm::vec3(unit(random), unit(random), unit(random)) * box3.extents,
                                     {unit(random), unit(random), unit(random)}));
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [part, plane] = cases[i];
        // A new slicer each time, so its working lists grow from nothing on every case.
        MeshSlice slicer;
        const std::pair<Part, Part> both = MeshSliceAccess::GenerateMeshes(slicer, *part, plane);
        EXPECT_GE(TriangleCount(both.first) + TriangleCount(both.second), TriangleCount(*part))
            << "case " << i;
        MeshSlice plain;
        for (const auto& [made, left] : {std::pair{&both.first, true}, std::pair{&both.second, false}}) {
            const Part one = MeshSliceAccess::GenerateMesh(plain, *part, plane, left);
            EXPECT_EQ(CoordinateBits(made->Vertices), CoordinateBits(one.Vertices))
                << "case " << i << (left ? " front" : " back");
            EXPECT_EQ(CoordinateBits(made->Normals), CoordinateBits(one.Normals)) << "case " << i;
            EXPECT_EQ(CoordinateBits(made->UV), CoordinateBits(one.UV)) << "case " << i;
            EXPECT_EQ(made->Triangles, one.Triangles) << "case " << i;
            EXPECT_EQ(made->Bounds(), one.Bounds()) << "case " << i;
        }
        // And leave the cap builder with the same anchor.
        EXPECT_EQ(slicer.edgeSet, plain.edgeSet) << "case " << i;
        if (plain.edgeSet) {
            EXPECT_EQ(slicer.edgeVertex, plain.edgeVertex) << "case " << i;
            EXPECT_EQ(slicer.edgeUV, plain.edgeUV) << "case " << i;
        }
    }
}

// A scene with physics, one mesh object to cut and a folder for its pieces.
class MeshSliceScene : public ::testing::Test {
protected:
    // Messages are read back through GetLog, so they need not be echoed, and the fixed seed makes
    // the random cuts the same in each run.
    static engine::EngineConfig Quiet() {
        engine::EngineConfig config;
        config.echoLog = false;
        config.seed = 3;
        return config;
    }

    MeshSliceScene() {
        engine::Scene& scene = engine.ActiveScene();
        holder = &scene.CreateObject("Holder");
        // The holder is moved, turned and scaled while the folder is only moved. Pieces that
        // merely kept the slab's local placement would therefore land in the wrong place, which
        // the tests would notice.
        holder->SetLocalPosition({4.0f, 1.0f, -2.0f});
        holder->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
        holder->SetLocalScale(glm::vec3(2.0f));
        source = &scene.CreateObject("Slab", holder);
        source->SetLocalPosition({0.5f, 0.0f, 0.0f});
        source->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
        // Under the holder's even scale of 2 this becomes (2, 1, 2) in the world. An uneven scale
        // on the holder could shear the slab, and a piece under the folder could not copy that.
        source->SetLocalScale({1.0f, 0.5f, 1.0f});
        mesh = Interleaved(Shifted(engine::MakeBox({2.0f, 0.4f, 2.0f}), {0.3f, 0.0f, 0.1f}));
        // The filter gets its own copy, so mesh stays as the uncut original that the tests compare
        // with.
        source->AddComponent<engine::MeshFilter>().SetMesh(std::make_shared<engine::Mesh>(mesh));
        materials = {engine::MakeMaterial({1, 1, 1, 1}), engine::MakeMaterial({0, 0, 1, 1})};
        source->AddComponent<engine::MeshRenderer>().materials = materials;
        slicer = &source->AddComponent<MeshSlice>();
        folder = &scene.CreateObject("Pieces");
        folder->SetLocalPosition({-1.0f, 0.0f, 0.0f});
        slicer->_parentFolder = *folder;
    }

    // Asked for anew after each frame, because pieces that are cut again are destroyed and old
    // pointers to them would dangle.
    std::vector<engine::SceneObject*> Pieces() const { return folder->Children(); }

    // Members are set up in the order they are declared, so the engine must stand before world,
    // which is made by calling it. The member shares its name with the namespace, but a name
    // before :: is looked up only among namespaces and types, so engine:: keeps working.
    engine::Engine engine{Quiet()};
    engine::BulletWorld& world = engine.SetPhysics(std::make_unique<engine::BulletWorld>());
    engine::SceneObject* holder = nullptr;
    engine::SceneObject* source = nullptr;
    engine::SceneObject* folder = nullptr;
    MeshSlice* slicer = nullptr;
    engine::Mesh mesh;
    std::vector<engine::MaterialPtr> materials;
};

TEST_F(MeshSliceScene, DrawsEachPlaneThenEachNameInOrderFromTheRandomSource) {
    slicer->CutCascades = 2;
    // Read before the frame, as the cut destroys the source at its end.
    const glm::vec3 position = source->Position();
    // Seeding right before the frame makes the cut's draws the first ones of the sequence,
    // whatever set-up has drawn already.
    engine.GetRandom().Seed(99);
    engine.Frame(0.02f);

    // The same cut by hand: per pass and part, the unit vector, then x, y and z of the point.
    engine::Random random(99);
    MeshSlice replica;
    std::vector<Part> parts{PartOf(mesh)};
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Part> next;
        for (const Part& part : parts) {
            // The point is drawn from a box slightly larger than the part, so a plane may also
            // miss the part altogether.
            const engine::Bounds box = part.Bounds().Expanded(0.25f);
            const glm::vec3 r = random.OnUnitSphere();
            glm::vec3 q;
            // Three separate statements fix the order x, y, z. Written as function arguments, the
            // draws could happen in any order and the two sequences would no longer match.
            q.x = random.Range(box.Min().x, box.Max().x);
            q.y = random.Range(box.Min().y, box.Max().y);
            q.z = random.Range(box.Min().z, box.Max().z);
            // Dropping the y of the random direction makes the plane stand upright in the mesh's
            // own space.
            const Plane plane = Plane::Through(q, {r.x, 0.0f, r.z});
            // Front before back matters beyond this pass: the next pass draws its planes in the
            // order of this list.
            next.push_back(MeshSliceAccess::GenerateMesh(replica, part, plane, true));
            next.push_back(MeshSliceAccess::GenerateMesh(replica, part, plane, false));
        }
        parts = std::move(next);
    }
    const std::vector<engine::SceneObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The names are drawn only after all cuts: two passes use three planes, one and then two,
        // and the four names follow. An extra draw anywhere would shift every name after it.
        EXPECT_EQ(pieces[i]->Name(), std::to_string(random.Range(0, 1000))) << i;
        const engine::MeshPtr& made = pieces[i]->GetComponent<engine::MeshFilter>()->SharedMesh();
        EXPECT_EQ(made->Vertices(), parts[i].Vertices) << i;
        EXPECT_EQ(made->AllTriangles(), parts[i].Triangles) << i;
        // Pieces are not moved apart by the cut; their vertices stay in the slab's space, so all
        // of them share its position.
        EXPECT_NEAR(glm::distance(pieces[i]->Position(), position), 0.0f, 1e-5f);
    }
}

// Each pass doubles the parts and each generation repeats the passes, so the number of pieces is 2
// to the power of cascades times divide: 2 by 3 gives 64.
struct GenerationCase {
    const char* name;
    int cascades;
    int divide;
    std::size_t pieces;
};

void PrintTo(const GenerationCase& k, std::ostream* out) {
    *out << k.name;
}

class Generations : public MeshSliceScene, public ::testing::WithParamInterface<GenerationCase> {};

TEST_P(Generations, ReplaceTheObjectByItsPiecesInOneFrame) {
    const GenerationCase& k = GetParam();
    slicer->CutCascades = k.cascades;
    slicer->DivideCount = k.divide;
    slicer->ExplodeForce = 50.0f;
    const glm::vec3 position = source->Position();
    const glm::quat rotation = source->Rotation();
    const glm::vec3 scale = source->LossyScale();
    // The weak reference shows afterwards whether the source is gone without touching the dead
    // object.
    const engine::WeakRef<engine::SceneObject> cut(source);
    engine.Frame(0.02f);

    EXPECT_FALSE(cut) << "the cut object is destroyed at the end of its frame";
    const std::vector<engine::SceneObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), k.pieces);
    double volume = 0.0;
    for (engine::SceneObject* piece : pieces) {
        const auto* made = piece->GetComponent<MeshSlice>();
        ASSERT_NE(made, nullptr);
        // The settings are handed down unchanged from generation to generation, and only
        // CurrentDivide goes up. At the final count the pieces are not cut further.
        EXPECT_EQ(made->CurrentDivide, k.divide);
        EXPECT_EQ(made->DivideCount, k.divide);
        EXPECT_EQ(made->CutCascades, k.cascades);
        EXPECT_EQ(made->ExplodeForce, 50.0f);
        EXPECT_EQ(made->_parentFolder.Get(), folder);
        const engine::MeshPtr& pieceMesh = piece->GetComponent<engine::MeshFilter>()->SharedMesh();
        const auto* collider = piece->GetComponent<engine::ConvexMeshCollider>();
        ASSERT_NE(collider, nullptr);
        // The collider is built from the piece's own vertices, so it fits the cut shape and not
        // the whole slab.
        EXPECT_EQ(collider->Points(), pieceMesh->Vertices());
        const auto* body = piece->GetComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        // Each piece keeps the full list of materials, in order, so that sub-mesh numbers still
        // pick the right one.
        EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->materials, materials);
        EXPECT_NEAR(glm::distance(piece->Position(), position), 0.0f, 1e-5f);
        // The absolute value is taken since q and -q stand for the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(piece->Rotation(), rotation)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(piece->LossyScale(), scale), 0.0f, 1e-5f);
        EXPECT_TRUE(meshkit::CheckClosure(pieceMesh->Vertices(), pieceMesh->AllTriangles(), 1e-5f).Closed());
        volume += meshkit::SignedVolume(pieceMesh->Vertices(), pieceMesh->AllTriangles());
    }
    // Both volumes are measured in the mesh's own space, so the scale of the objects plays no
    // part. The sum also shows that no generation lost or doubled a piece.
    const double whole = meshkit::SignedVolume(mesh.Vertices(), mesh.AllTriangles());
    EXPECT_NEAR(volume, whole, 1e-6 * whole);

    // Kinematic pieces: the push they were given moves none of them.
    engine.RunFrames(30, 1.0f / 60.0f);
    // Half a second of physics has passed by now, with an ExplodeForce of 50 set on the slicer.
    for (engine::SceneObject* piece : Pieces()) {
        EXPECT_NEAR(glm::distance(piece->Position(), position), 0.0f, 1e-5f);
    }
}

// The largest case does three generations of two passes within a single frame. With no pass the
// count stays 1, but the object is still replaced and its generation still counts up, or it would
// never reach the limit.
INSTANTIATE_TEST_SUITE_P(
    MeshSlice, Generations,
    ::testing::Values(GenerationCase{"Defaults", 1, 1, 2}, GenerationCase{"TwoPasses", 2, 1, 4},
                      GenerationCase{"ThreeGenerations", 1, 3, 8}, GenerationCase{"TwoByThree", 2, 3, 64},
                      // No pass: one uncut copy, one generation up.
                      GenerationCase{"NoPass", 0, 1, 1}, GenerationCase{"NoPassTwice", 0, 2, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// The mesh's box may be stale (its vertices moved since it was measured): the cut draws its
// planes through the mesh as it is, exactly as through a freshly measured one.
TEST_F(MeshSliceScene, AStaleBoxIsMeasuredAgainBeforeTheCut) {
    slicer->CutCascades = 1;
    auto stale = std::make_shared<engine::Mesh>(mesh);
    stale->SetBounds(engine::Bounds{glm::vec3(95.0f), glm::vec3(5.0f)});
    source->GetComponent<engine::MeshFilter>()->SetMesh(stale);
    engine.GetRandom().Seed(7);
    engine.Frame(0.02f);

    engine::Random random(7);
    MeshSlice replica;
    const Part whole = PartOf(mesh);
    const engine::Bounds box = whole.Bounds().Expanded(0.25f);
    const glm::vec3 r = random.OnUnitSphere();
    glm::vec3 q;
    q.x = random.Range(box.Min().x, box.Max().x);
    q.y = random.Range(box.Min().y, box.Max().y);
    q.z = random.Range(box.Min().z, box.Max().z);
    const Plane plane = Plane::Through(q, {r.x, 0.0f, r.z});
    const std::vector<engine::SceneObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Part expected = MeshSliceAccess::GenerateMesh(replica, whole, plane, i == 0);
        EXPECT_EQ(pieces[i]->GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices(), expected.Vertices)
            << i;
    }
}

TEST_F(MeshSliceScene, AnObjectAtItsLastGenerationStaysAsItIs) {
    // With a limit of 0 the object is already at its last generation when the first frame runs.
    slicer->DivideCount = 0;
    engine.Frame(0.02f);
    EXPECT_TRUE(source->IsAlive());
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(source->GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices(), mesh.Vertices());
}

// Pieces placed under an inactive object get their set-up only once it is active, so the next
// generation's cut waits for it.
TEST_F(MeshSliceScene, PiecesUnderAnInactiveFolderAreCutOnceItIsActive) {
    slicer->DivideCount = 2;
    folder->SetActive(false);
    engine.Frame(0.02f);
    ASSERT_EQ(Pieces().size(), 2u);
    for (engine::SceneObject* piece : Pieces()) {
        EXPECT_EQ(piece->GetComponent<MeshSlice>()->CurrentDivide, 1);
    }
    // This frame only shows the waiting: with the folder still inactive, the two pieces must stay
    // uncut.
    engine.Frame(0.02f);
    EXPECT_EQ(Pieces().size(), 2u);
    folder->SetActive(true);
    engine.Frame(0.02f);
    // Each of the two pieces became two. The count would be 6 if the cut ones were still in the
    // folder.
    ASSERT_EQ(Pieces().size(), 4u);
    for (engine::SceneObject* piece : Pieces()) {
        EXPECT_EQ(piece->GetComponent<MeshSlice>()->CurrentDivide, 2);
    }
}

TEST_F(MeshSliceScene, WithNoFolderThePiecesGoUnderTheIcePlatform) {
    engine::SceneObject& ice = engine.ActiveScene().CreateObject("Ice");
    IcePlatform& platform = ice.AddComponent<IcePlatform>();
    // The folder set by the fixture is cleared first, so that the ice platform is the only place
    // left to go.
    slicer->_parentFolder.Reset();
    slicer->IcePlatform = platform;
    engine.Frame(0.02f);
    ASSERT_EQ(ice.Children().size(), 2u);
    const auto* piece = ice.Children()[0]->GetComponent<MeshSlice>();
    EXPECT_EQ(piece->IcePlatform.Get(), &platform);
    // The pieces get the platform's object as their folder, so a further generation would end up
    // beside them under the same parent.
    EXPECT_EQ(piece->_parentFolder.Get(), &ice);
}

struct SetUpFault {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. Each one
    // breaks a single thing in an otherwise working set-up.
    void (*spoil)(MeshSliceScene& scene, engine::SceneObject& source, MeshSlice& slicer);
    const char* logged;
};

void PrintTo(const SetUpFault& k, std::ostream* out) {
    *out << k.name;
}

class SetUpFaults : public MeshSliceScene, public ::testing::WithParamInterface<SetUpFault> {
public:
    using MeshSliceScene::folder;
};

// A slicer that cannot be cut says why and leaves its object as it was.
TEST_P(SetUpFaults, AreLoggedAndLeaveTheObjectUncut) {
    // The damage has to be done before the first frame, since that is when the cut takes place.
    GetParam().spoil(*this, *source, *slicer);
    engine.Frame(0.02f);
    EXPECT_TRUE(engine.GetLog().Contains(GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(source->IsAlive());
    EXPECT_TRUE(Pieces().empty());
}

// A folder that is the object itself, or lies under it, is refused because the cut destroys that
// object, and pieces placed there would belong to it. The mesh faults are caught before any
// cutting, so no half-made pieces are left behind.
INSTANTIATE_TEST_SUITE_P(
    MeshSlice, SetUpFaults,
    ::testing::Values(
        SetUpFault{"NoPlaceForThePieces", [](auto&, auto&, MeshSlice& s) { s._parentFolder.Reset(); },
                   "no ice platform or parent folder"},
        SetUpFault{"FolderIsTheObject",
                   [](auto&, engine::SceneObject& o, MeshSlice& s) { s._parentFolder = o; },
                   "lies under the object being cut"},
        SetUpFault{"FolderUnderTheObject",
                   [](auto&, engine::SceneObject& o, MeshSlice& s) {
                       s._parentFolder = o.GetScene().CreateObject("Inside", &o);
                   },
                   "lies under the object being cut"},
        SetUpFault{"NoRenderer",
                   [](auto&, engine::SceneObject& o, MeshSlice&) {
                       o.RemoveComponent(*o.GetComponent<engine::MeshRenderer>());
                   },
                   "needs a mesh and a mesh renderer"},
        SetUpFault{"NormalsMissing",
                   [](auto&, engine::SceneObject& o, MeshSlice&) {
                       // The vertices stay while their normals go, so the two lists no longer have
                       // the same length.
                       o.GetComponent<engine::MeshFilter>()->GetMesh()->SetNormals({});
                   },
                   "do not match its vertices"},
        SetUpFault{"IndexOutOfRange",
                   [](auto&, engine::SceneObject& o, MeshSlice&) {
                       // The indices 0 and 1 are valid; 999 alone points past the last vertex.
                       o.GetComponent<engine::MeshFilter>()->GetMesh()->SetTriangles(1, {0, 1, 999});
                   },
                   "do not match its vertices"}),
    [](const auto& param) { return std::string(param.param.name); });

// What the game may hand the slicer: an empty sub-mesh, a flat triangle, an empty mesh.
TEST_F(MeshSliceScene, EmptySubMeshesFlatTrianglesAndEmptyMeshesAreCutWithoutHarm) {
    engine::Mesh& own = *source->GetComponent<engine::MeshFilter>()->GetMesh();
    std::vector<glm::vec3> vertices = own.Vertices();
    // Three points on one line make a triangle without area, whose cross product has no direction
    // to normalise.
    vertices.insert(vertices.end(), {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    std::vector<glm::vec3> normals = own.Normals();
    // Normals and texture coordinates must grow along with the vertices, or the slicer would turn
    // the mesh down as not matching.
    normals.insert(normals.end(), 3, glm::vec3(0.0f));
    std::vector<glm::vec2> uv = own.UV();
    uv.insert(uv.end(), 3, glm::vec2(0.0f));
    const auto n = static_cast<std::int32_t>(vertices.size());
    own.SetVertices(vertices);
    own.SetNormals(normals);
    own.SetUV(uv);
    // Sub-mesh 2 is empty and 3 holds only the flat triangle, while 0 and 1 still hold the box.
    // That makes four sub-meshes for two materials.
    own.SetTriangles(2, {});
    own.SetTriangles(3, {n - 3, n - 2, n - 1});
    // Three passes over two generations make 2 to the power of 6, so 64 pieces are expected.
    slicer->CutCascades = 3;
    slicer->DivideCount = 2;
    engine.Frame(0.02f);
    // A few more frames let physics run with the pieces, including very thin ones.
    engine.RunFrames(5, 1.0f / 60.0f);
    EXPECT_EQ(Pieces().size(), 64u);

    engine::SceneObject& empty = engine.ActiveScene().CreateObject("Empty");
    // A mesh with no vertices passes the set-up check, since its lists are all equally empty.
    empty.AddComponent<engine::MeshFilter>().SetMesh(std::make_shared<engine::Mesh>());
    empty.AddComponent<engine::MeshRenderer>();
    auto& emptySlicer = empty.AddComponent<MeshSlice>();
    emptySlicer.CutCascades = 2;
    emptySlicer._parentFolder = *folder;
    engine.Frame(0.02f);
    engine.RunFrames(5, 1.0f / 60.0f);
    // The empty object adds 4 pieces from its two passes to the 64 already there: an empty mesh is
    // cut into empty pieces and not refused.
    EXPECT_EQ(Pieces().size(), 68u);
}

} // namespace
