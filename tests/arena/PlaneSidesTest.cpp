#include "arena/PlaneSides.h"

#include "arena/PartMesh.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using engine::Plane;

bool SameBits(glm::vec3 a, glm::vec3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Each side must be GetSide's, and each side's box bit for bit the one PartMesh grows over that
// side's vertices (the cut hands it to the part instead of growing it over the part's arrays),
// whatever the count (the four-at-a-time loop and the rest) and with NaN, signed zeros and
// infinities among the coordinates.
TEST(PlaneSides, SortsAsGetSideAndBoxesEachSideAsThePartWould) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    const std::vector<glm::vec3> odd = {{nan, 1.0f, -1.0f},  {-0.0f, -0.0f, 0.0f},  {0.0f, -0.0f, -0.0f},
                                        {inf, -inf, 0.5f},   {-1.0f, nan, nan},     {3.0f, 2.0f, -inf},
                                        {0.25f, 0.0f, 0.0f}, {-0.25f, 1e-40f, 0.0f}};
    const std::vector<Plane> planes = {Plane{{1.0f, 0.0f, 0.0f}, 0.0f},
                                       Plane::Through({0.1f, 0.2f, 0.3f}, {1, -2, 0.5f}), Plane{}};
    for (std::size_t count = 0; count <= 40; ++count) {
        std::vector<glm::vec3> positions;
        for (std::size_t v = 0; v < count; ++v) {
            positions.push_back(v % 5 == 4 ? odd[v % odd.size()]
                                           : glm::vec3(unit(random), unit(random), unit(random)));
        }
        for (const Plane& plane : planes) {
            std::vector<std::uint8_t> inFront(3, 7); // a stale list is resized and overwritten
            const PlaneSides sides = PlaneSides::Sort(plane, positions, inFront);
            ASSERT_EQ(inFront.size(), count);
            std::vector<glm::vec3> front;
            std::vector<glm::vec3> back;
            bool anyNaN = false;
            for (std::size_t v = 0; v < count; ++v) {
                anyNaN |=
                    std::isnan(positions[v].x) || std::isnan(positions[v].y) || std::isnan(positions[v].z);
                EXPECT_EQ(inFront[v], plane.GetSide(positions[v]) ? 1 : 0)
                    << "vertex " << v << " of " << count;
                (plane.GetSide(positions[v]) ? front : back).push_back(positions[v]);
            }
            EXPECT_EQ(sides.anyNaN, anyNaN) << count << " vertices";
            for (const auto& [box, points] :
                 {std::pair{&sides.front, &front}, std::pair{&sides.back, &back}}) {
                // The same box grown one point at a time, to the bit: the lanes' boxes joined
                // must not depend on which lane met which point.
                PlaneSides::Box one;
                for (const glm::vec3& point : *points) {
                    one.Grow(point);
                }
                EXPECT_TRUE(SameBits(box->low, one.low) && SameBits(box->high, one.high))
                    << count << " vertices";
                // And it is the box the part grows over its arrays, unless a NaN hides a corner.
                if (anyNaN) {
                    continue;
                }
                MeshSlice::PartMesh grown;
                grown.Vertices = *points;
                while (!points->empty() && grown.Vertices.size() % 3 != 0) {
                    grown.Vertices.push_back(points->front()); // a point twice changes no box
                }
                grown.GrowBoundsFromOrigin();
                MeshSlice::PartMesh set;
                set.SetBox(box->low, box->high);
                EXPECT_EQ(set.Bounds(), grown.Bounds()) << count << " vertices";
            }
        }
    }
}

} // namespace
