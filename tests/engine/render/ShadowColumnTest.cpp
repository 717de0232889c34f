#include "engine/render/ShadowColumn.h"

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

struct ShapeCase {
    const char* name;
    engine::MeshPtr mesh;
    std::size_t corners; // of the top's outline; 0: no floor
    float top;
    float bottom;
};

class FloorShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(FloorShapes, TopOutlineAndSlab) {
    const ShapeCase& c = GetParam();
    const engine::FloorShape shape = engine::MeshFloorShape(*c.mesh);
    EXPECT_EQ(shape.outline.size(), c.corners);
    if (c.corners > 0) {
        EXPECT_FLOAT_EQ(shape.top, c.top);
        EXPECT_FLOAT_EQ(shape.bottom, c.bottom);
    }
}

// A flat L of three unit squares: its top covers no convex outline.
engine::MeshPtr FlatL() {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<glm::vec3> points;
    std::vector<std::int32_t> triangles;
    for (const glm::vec2 at : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1)}) {
        const auto first = static_cast<std::int32_t>(points.size());
        points.insert(points.end(),
                      {{at.x, 0, at.y}, {at.x, 0, at.y + 1}, {at.x + 1, 0, at.y + 1}, {at.x + 1, 0, at.y}});
        // Counter-clockwise seen from above: facing up.
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    mesh->SetVertices(points);
    mesh->SetNormals(std::vector<glm::vec3>(points.size(), {0, 1, 0}));
    mesh->SetUV(std::vector<glm::vec2>(points.size(), {0, 0}));
    mesh->SetTriangles(0, triangles);
    mesh->RecalculateBounds();
    return mesh;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, FloorShapes,
    testing::Values(ShapeCase{"BoxIsASlab", engine::MakeBox({2, 1, 3}), 4, 0.5f, -0.5f},
                    ShapeCase{"PlaneIsATopAlone", engine::MakePlane(4, 4), 4, 0.0f, 0.0f},
                    ShapeCase{"CylinderIsARoundSlab", engine::MakeCylinder(0.5f, 2.0f, 8), 8, 1.0f, -1.0f},
                    ShapeCase{"SphereHasNoFlatTop", engine::MakeSphere(0.5f, 8, 6), 0, 0, 0},
                    ShapeCase{"LShapedTopIsNotConvex", FlatL(), 0, 0, 0}),
    [](const testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

// A caster 0.4 m across standing 1 to 2 m up over x = z = 0.
std::array<glm::vec3, 8> Caster(glm::vec3 at = glm::vec3(0.0f)) {
    std::array<glm::vec3, 8> corners;
    for (std::size_t i = 0; i < 8; ++i) {
        corners[i] = at + glm::vec3((i & 1) != 0 ? 0.2f : -0.2f, (i & 2) != 0 ? 2.0f : 1.0f,
                                    (i & 4) != 0 ? 0.2f : -0.2f);
    }
    return corners;
}

struct Slab {
    engine::FloorShape shape;
    glm::mat4 placed;
};

// A box slab of the given size whose top is at the given height, centred over x, z.
Slab BoxSlab(glm::vec3 size, float top, float x = 0.0f, float z = 0.0f) {
    return {engine::MeshFloorShape(*engine::MakeBox(size)),
            glm::translate(glm::mat4(1.0f), {x, top - size.y * 0.5f, z})};
}

engine::ShadowFloor FloorOf(const Slab& slab, bool casts = true, bool hides = false) {
    engine::ShadowFloor floor;
    floor.outline = &slab.shape.outline;
    floor.floorToWorld = slab.placed * glm::translate(glm::mat4(1.0f), {0.0f, slab.shape.top, 0.0f});
    floor.top = (slab.placed * glm::vec4(0, slab.shape.top, 0, 1)).y;
    floor.bottom = (slab.placed * glm::vec4(0, slab.shape.bottom, 0, 1)).y;
    floor.casts = casts;
    floor.hides = hides;
    return floor;
}

constexpr float Edge = 0.1f;
const glm::vec3 Overhead{0.0f, -1.0f, 0.0f};
const glm::vec3 Slanted = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f)); // a metre across per metre down

TEST(ShadowColumn, StopsAtTheTopOfASlabThatCoversItsRays) {
    const Slab ground = BoxSlab({10, 1, 10}, 0.0f);
    const std::vector<engine::ShadowFloor> floors = {FloorOf(ground)};
    const std::vector<engine::ShadowReceiver> deep = {{{-50, -30, -50}, {50, 0, 50}}};
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Overhead, Edge, floors, deep, -30.0f), -0.2f, 1e-4f);
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Slanted, Edge, floors, deep, -30.0f), -0.2f, 1e-4f);
}

TEST(ShadowColumn, GoesOnPastASlabTheRaysOverreach) {
    // Under a slanted sun the rays from 2 m up land 2 m aside, past a slab 2 m wide; the ground
    // below catches them.
    const Slab narrow = BoxSlab({2, 0.2f, 2}, 0.5f);
    const Slab ground = BoxSlab({40, 1, 40}, -1.0f);
    const std::vector<engine::ShadowFloor> floors = {FloorOf(narrow), FloorOf(ground)};
    const std::vector<engine::ShadowReceiver> deep = {
        {{-1, 0.3f, -1}, {1, 0.5f, 1}}, {{-20, -2, -20}, {20, -1, 20}}, {{-50, -30, -50}, {50, -2, 50}}};
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Overhead, Edge, floors, deep, -30.0f), 0.3f, 1e-4f);
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Slanted, Edge, floors, deep, -30.0f), -1.2f, 1e-4f);
}

TEST(ShadowColumn, TwoSlabsSideBySideCoverTheRaysTogether) {
    // The caster stands over the seam of a shelf and a lower one: neither alone covers its rays.
    const Slab high = BoxSlab({10, 1, 10}, 0.0f, -5.0f);
    const Slab low = BoxSlab({10, 1, 10}, -0.3f, 5.0f);
    const std::vector<engine::ShadowFloor> floors = {FloorOf(high), FloorOf(low)};
    const std::vector<engine::ShadowReceiver> deep = {{{-50, -30, -50}, {50, 0, 50}}};
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Slanted, Edge, floors, deep, -30.0f), -0.5f, 1e-4f);
    // With the sun the other way and the caster over the lower one, the rays that miss the
    // shelf's top go into its side.
    const glm::vec3 back = glm::normalize(glm::vec3(-1.0f, -1.0f, 0.0f));
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster({1.5f, 0.0f, 0.0f}), back, Edge, floors, deep, -30.0f),
                -0.5f, 1e-4f);
    // A gap between them lets the rays through to whatever lies below.
    const Slab apart = BoxSlab({10, 1, 10}, -0.3f, 6.0f);
    const std::vector<engine::ShadowFloor> gapped = {FloorOf(high), FloorOf(apart)};
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Slanted, Edge, gapped, deep, -30.0f), -30.0f, 1e-4f);
}

TEST(ShadowColumn, AFloorThatCastsNoShadowStopsTheRaysOnlyWhereTheEyeLooksDownOnIt) {
    const Slab sand = BoxSlab({40, 1, 40}, 0.0f);
    const std::vector<engine::ShadowReceiver> deep = {{{-50, -30, -50}, {50, 0, 50}}};
    const std::vector<engine::ShadowFloor> seen = {FloorOf(sand, false, true)};
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Slanted, Edge, seen, deep, -30.0f), -0.2f, 1e-4f);
    const std::vector<engine::ShadowFloor> unseen = {FloorOf(sand, false, false)};
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Slanted, Edge, unseen, deep, -30.0f), -30.0f, 1e-4f);
}

TEST(ShadowColumn, FloorsCarriedDownOnceServeEveryCasterOfTheFrame) {
    // One frame's floors for two casters: one over the gap between two shelves, one well inside
    // the higher shelf, asked in either order.
    const Slab high = BoxSlab({10, 1, 10}, 0.0f, -5.0f);
    const Slab apart = BoxSlab({10, 1, 10}, -0.3f, 6.0f);
    const std::vector<engine::ShadowFloor> floors = {FloorOf(high), FloorOf(apart)};
    const std::vector<engine::ShadowReceiver> deep = {{{-50, -30, -50}, {50, 0, 50}}};
    const std::array<glm::vec3, 8> overGap = Caster();
    const std::array<glm::vec3, 8> overShelf = Caster({-6.0f, 0.0f, 0.0f});
    for (const bool gapFirst : {true, false}) {
        engine::ShadowFloorCuts cuts(floors, Slanted);
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == gapFirst) {
                EXPECT_NEAR(engine::ShadowColumnBottom(overGap, Slanted, Edge, cuts, deep, -30.0f), -30.0f,
                            1e-4f);
            } else {
                EXPECT_NEAR(engine::ShadowColumnBottom(overShelf, Slanted, Edge, cuts, deep, -30.0f), -0.2f,
                            1e-4f);
            }
        }
    }
}

TEST(ShadowColumn, AFloorSquashedFlatCoversNothing) {
    // Scaled to nothing across x, its outline is a line: the rays pass it by.
    const Slab ground = BoxSlab({10, 1, 10}, 0.0f);
    engine::ShadowFloor flat = FloorOf(ground, true, true);
    flat.floorToWorld = flat.floorToWorld * glm::scale(glm::mat4(1.0f), {0.0f, 1.0f, 1.0f});
    const std::vector<engine::ShadowFloor> floors = {flat};
    const std::vector<engine::ShadowReceiver> deep = {{{-50, -30, -50}, {50, 0, 50}}};
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Overhead, Edge, floors, deep, -30.0f), -30.0f, 1e-4f);
}

TEST(ShadowColumn, WithoutFloorsReachesTheLowestThingItPassesThrough) {
    const std::vector<engine::ShadowFloor> none;
    // One box under the caster, one far off and deeper.
    const std::vector<engine::ShadowReceiver> boxes = {{{-1, -2, -1}, {1, 0, 1}},
                                                       {{20, -9, 20}, {22, 0, 22}}};
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Overhead, Edge, none, boxes, -9.0f), -2.0f, 1e-4f);
    // Nothing below at all: the column is the caster's own box.
    EXPECT_NEAR(engine::ShadowColumnBottom(Caster(), Overhead, Edge, none, {}, -9.0f), 1.0f - Edge, 1e-4f);
}

TEST(ShadowColumn, CornersAreTheGrownBoxAndItsRaysEnds) {
    const std::array<glm::vec3, 16> column = engine::ShadowColumnCorners(Caster(), Slanted, Edge, -1.0f);
    for (std::size_t i = 0; i < 8; ++i) {
        const glm::vec3 top = column[i];
        const glm::vec3 end = column[i + 8];
        EXPECT_NEAR(end.y, -1.0f - Edge, 1e-4f);
        // Down the light: as far across as down.
        EXPECT_NEAR(end.x - top.x, top.y - end.y, 1e-4f);
        EXPECT_NEAR(std::abs(top.x), 0.2f + Edge, 1e-4f);
    }
}

} // namespace
