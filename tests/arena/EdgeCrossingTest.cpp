#include "arena/EdgeCrossing.h"

#include <bit>
#include <cstdint>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using engine::Plane;

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

struct Edge {
    glm::vec3 from;
    glm::vec3 to;
};

// Four at once must give each edge's crossing bit for bit, NaN payloads and signed zeros included,
// whatever lane it takes: the cut's pieces are compared byte for byte with the one-at-a-time cut.
void ExpectFourAsOne(const Plane& plane, const std::vector<Edge>& edges) {
    for (std::size_t first = 0; first < edges.size(); ++first) {
        glm::vec3 from[4];
        glm::vec3 to[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const Edge& edge = edges[(first + k) % edges.size()];
            from[k] = edge.from;
            to[k] = edge.to;
        }
        EdgeCrossing four[4];
        EdgeCrossing::OfFour(plane, from, to, four);
        for (std::size_t k = 0; k < 4; ++k) {
            const EdgeCrossing one = EdgeCrossing::Of(plane, from[k], to[k]);
            const std::size_t edge = (first + k) % edges.size();
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(Bits(four[k].position[axis]), Bits(one.position[axis]))
                    << "edge " << edge << " lane " << k << " axis " << axis;
            }
            EXPECT_EQ(Bits(four[k].t), Bits(one.t)) << "edge " << edge << " lane " << k;
        }
    }
}

TEST(EdgeCrossing, FourAtOnceGiveWhatEachGivesAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Plane alongX{{1.0f, 0.0f, 0.0f}, 0.0f};
    const std::vector<Edge> edges = {
        {{-1, 0, 0}, {1, 0, 0}},           // across, from the lesser end
        {{1, 0, 0}, {-1, 0, 0}},           // across, from the greater end
        {{0.5f, 2, 0}, {-0.25f, -1, 3}},   // across, slanted
        {{0, 1, 0}, {0, -1, 0}},           // along the plane: no crossing fraction
        {{0, 0, 0}, {0, 0, 0}},            // no length
        {{0, 0, 0}, {-0.0f, 0, 0}},        // the same point but for a zero's sign
        {{1, 0, 0}, {1.000001f, 0, 0}},    // shorter than the normalisation's floor
        {{2, 0, 0}, {3, 0, 0}},            // missing the plane: clamped to its nearer end
        {{-3, 0, 0}, {-2, 0, 0}},          // missing it behind
        {{0.5f, 1, 0}, {-0.5f, 1, 0}},     // x decides the lesser end
        {{0.25f, 1, 0}, {0.25f, -1, 0}},   // equal x: y decides
        {{0.25f, 1, 2}, {0.25f, 1, -2}},   // equal x and y: z decides
        {{nan, 1, 0}, {-1, 0, 0}},         // a NaN x ends the comparison: not less
        {{-1, nan, 0}, {1, 0, 0}},         // a NaN y where x decides
        {{0, nan, 1}, {0, 0, -1}},         // equal x, then a NaN y: not less
        {{nan, nan, nan}, {1, 1, 1}},      // NaN throughout
        {{inf, 0, 0}, {-1, 0, 0}},         // an infinite end
        {{1e-30f, 0, 0}, {-1e-30f, 0, 0}}, // denormal products
        {{-0.0f, 1, 0}, {0.0f, -1, 0}},    // signed zeros on the plane
    };
    ExpectFourAsOne(alongX, edges);
    ExpectFourAsOne(Plane::Through(glm::vec3(0.1f, 0.2f, -0.3f), {1.0f, 0.0f, 0.4f}), edges);
    ExpectFourAsOne(Plane{}, edges); // no normal: every edge lies along it

    // And many ordinary ones, against planes in any direction.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto point = [&] { return glm::vec3(unit(random), unit(random), unit(random)); };
    for (int i = 0; i < 20; ++i) {
        std::vector<Edge> ordinary;
        for (int k = 0; k < 16; ++k) {
            ordinary.push_back({point(), point()});
        }
        ExpectFourAsOne(Plane::Through(point() * 0.5f, point()), ordinary);
    }
}

} // namespace
