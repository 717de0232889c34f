/*
 * Tests the mesh container on its own, then the primitive shapes built on it. The container tests
 * cover bounds, validity and the version number that moves with each setter called here. The shape
 * test runs once per PrimitiveCase: it builds the mesh, checks validity first because the later
 * loops index its arrays, then checks normals, texture coordinates, winding and finally the bounds
 * against the expected size.
 */
#include "engine/render/Mesh.h"

#include "engine/render/Primitives.h"

#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Mesh;
using engine::MeshPtr;

TEST(Mesh, RecalculateBoundsFitsTheVerticesAsCentreAndHalfExtents) {
    Mesh mesh;
    mesh.SetVertices({{1.0f, -2.0f, 0.5f}, {3.0f, 4.0f, 0.5f}, {2.0f, 0.0f, -1.5f}});
    // Bounds follow the vertices only when asked: the slicer grows its own copies.
    EXPECT_EQ(mesh.GetBounds(), engine::Bounds{});
    mesh.RecalculateBounds();
    // The corners are (1, -2, -1.5) and (3, 4, 0.5): their midpoint is the centre and half their
    // difference the extents. Expanded adds to the half extents, so 0.25 makes each full side 0.5
    // longer, such as 6 to 6.5 in y.
    EXPECT_EQ(mesh.GetBounds().center, glm::vec3(2.0f, 1.0f, -0.5f));
    EXPECT_EQ(mesh.GetBounds().extents, glm::vec3(1.0f, 3.0f, 1.0f));
    EXPECT_EQ(mesh.GetBounds().Expanded(0.25f).Size(), glm::vec3(2.5f, 6.5f, 2.5f));

    // Without vertices there is no smallest or largest corner, so the bounds must fall back to the
    // default rather than keep the old box.
    mesh.SetVertices({});
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds(), engine::Bounds{});
}

TEST(Mesh, ValidityCatchesMismatchedArraysAndBadIndices) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    mesh.SetUV({{0, 0}, {1, 0}, {0, 1}});
    // Setting submesh 1 on a new mesh must also make room for submesh 0, which stays empty and
    // does not spoil validity.
    mesh.SetTriangles(1, {0, 1, 2});
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_TRUE(mesh.Triangles(0).empty());
    EXPECT_TRUE(mesh.IsValid());

    // Each copy breaks one rule, so a failure points at that rule alone. Here index 3 is one past
    // the last of three vertices.
    Mesh badIndex = mesh;
    badIndex.SetTriangles(0, {0, 1, 3});
    EXPECT_FALSE(badIndex.IsValid());
    Mesh partTriangle = mesh;
    partTriangle.SetTriangles(0, {0, 1});
    EXPECT_FALSE(partTriangle.IsValid());
    Mesh shortNormals = mesh;
    shortNormals.SetNormals({{0, 0, 1}});
    EXPECT_FALSE(shortNormals.IsValid());
    // With two submeshes, 2 is the first index out of range.
    EXPECT_THROW((void)mesh.Triangles(2), std::out_of_range);
}

TEST(Mesh, EveryChangeOfDataBumpsTheVersion) {
    Mesh mesh;
    const std::function<void(Mesh&)> changes[] = {[](Mesh& m) {
                                                      m.SetVertices({{0, 0, 0}});
                                                  },
                                                  [](Mesh& m) {
                                                      m.SetNormals({{0, 1, 0}});
                                                  },
                                                  [](Mesh& m) {
                                                      m.SetUV({{0, 0}});
                                                  },
                                                  [](Mesh& m) { m.SetTriangles(0, {}); },
                                                  [](Mesh& m) { m.SetSubMeshCount(3); }};
    // All changes run on the same mesh, one after another. Even setting an empty triangle list
    // must raise the version, so a setter may not skip the bump when it has nothing to store.
    for (const auto& change : changes) {
        const auto before = mesh.Version();
        change(mesh);
        EXPECT_GT(mesh.Version(), before);
    }
}

// Holds a function rather than a finished mesh, so the shape is built while its test runs and not
// while the cases are registered. The size is the full width, height and depth, not half extents.
struct PrimitiveCase {
    std::string name;
    std::function<MeshPtr()> make;
    glm::vec3 size;
};

// GoogleTest finds this by argument type and prints the name instead of the struct's raw bytes.
void PrintTo(const PrimitiveCase& shape, std::ostream* out) {
    *out << shape.name;
}

class Primitive : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, HasOutwardUnitNormalsMatchingTheWindingAndUvInRange) {
    const MeshPtr mesh = GetParam().make();
    ASSERT_TRUE(mesh->IsValid());
    ASSERT_EQ(mesh->SubMeshCount(), 1);
    ASSERT_FALSE(mesh->Triangles(0).empty());
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(glm::length(n[i]), 1.0f, 1e-4f) << "vertex " << i;
        EXPECT_GE(mesh->UV()[i].x, 0.0f);
        EXPECT_LE(mesh->UV()[i].x, 1.0f);
        EXPECT_GE(mesh->UV()[i].y, 0.0f);
        EXPECT_LE(mesh->UV()[i].y, 1.0f);
        // Every shape is convex about its centre (the plane lies in it): outward means away from it.
        EXPECT_GE(glm::dot(n[i], v[i]), -1e-5f) << "vertex " << i << " normal points inward";
    }
    const auto& t = mesh->Triangles(0);
    int degenerate = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 a = v[static_cast<std::size_t>(t[i])];
        const glm::vec3 b = v[static_cast<std::size_t>(t[i + 1])];
        const glm::vec3 c = v[static_cast<std::size_t>(t[i + 2])];
        // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
        // (1,0,0), (0,1,0) gives +z. Its length is twice the triangle's area.
        const glm::vec3 face = glm::cross(b - a, c - a);
        // A triangle without area has no direction and would fail the strict comparison below at
        // each corner, so it is counted here and reported once after the loop.
        if (glm::length(face) < 1e-7f) {
            ++degenerate;
            continue;
        }
        // Counter-clockwise seen from where the normals point, so back-face culling keeps it.
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(glm::dot(face, n[static_cast<std::size_t>(t[i + static_cast<std::size_t>(k)])]), 0.0f)
                << "triangle " << i / 3 << " is wound against its normals";
        }
    }
    EXPECT_EQ(degenerate, 0);
    const glm::vec3 size = mesh->GetBounds().Size();
    for (int axis = 0; axis < 3; ++axis) {
        // Nothing here recalculates the bounds, so each Make function must return its mesh with
        // them already up to date and centred on the origin.
        EXPECT_NEAR(mesh->GetBounds().center[axis], 0.0f, 1e-5f) << "axis " << axis;
        EXPECT_NEAR(size[axis], GetParam().size[axis], 1e-4f) << "axis " << axis;
    }
}

// Sizes follow from the arguments: a sphere of radius 0.5 is 1 across, and the capsule's 3 is its
// whole height, caps included.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitive,
    testing::Values(
        PrimitiveCase{"Box",
                      [] {
                          return engine::MakeBox({1.0f, 2.0f, 3.0f});
                      },
                      {1.0f, 2.0f, 3.0f}},
        PrimitiveCase{"Sphere", [] { return engine::MakeSphere(0.5f, 12, 8); }, {1.0f, 1.0f, 1.0f}},
        PrimitiveCase{"LowPolySphere", [] { return engine::MakeSphere(1.0f, 4, 2); }, {2.0f, 2.0f, 2.0f}},
        PrimitiveCase{"Capsule", [] { return engine::MakeCapsule(0.5f, 3.0f, 16, 4); }, {1.0f, 3.0f, 1.0f}},
        PrimitiveCase{"Cylinder", [] { return engine::MakeCylinder(0.5f, 2.0f, 16); }, {1.0f, 2.0f, 1.0f}},
        PrimitiveCase{"Cone", [] { return engine::MakeCone(0.5f, 1.0f, 16); }, {1.0f, 1.0f, 1.0f}},
        PrimitiveCase{"Plane", [] { return engine::MakePlane(4.0f, 2.0f); }, {4.0f, 0.0f, 2.0f}}),
    [](const testing::TestParamInfo<PrimitiveCase>& shape) { return shape.param.name; });

} // namespace
