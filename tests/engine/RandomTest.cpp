#include "engine/core/Random.h"

#include "engine/core/PortableDraws.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <random>
#include <set>

TEST(Random, IntegerDrawsExcludeTheUpperBound) {
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(random.Range(3, 7));
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    // An empty range gives its lower end: drawing an index from a one-entry list gives 0.
    EXPECT_EQ(random.Range(0, 0), 0);
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, FloatDrawsStayInTheClosedRange) {
    engine::Random random(7);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = random.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, -1.9f);
    EXPECT_GT(high, 2.9f);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, UnitVectorsAndSeeding) {
    engine::Random a(99);
    engine::Random b(99);
    glm::vec3 sum(0.0f);
    for (int i = 0; i < 4000; ++i) {
        const glm::vec3 v = a.OnUnitSphere();
        ASSERT_NEAR(glm::length(v), 1.0f, 1e-4f);
        ASSERT_EQ(v, b.OnUnitSphere());
        sum += v;
    }
    // Uniform on the sphere: the mean lies near the centre.
    EXPECT_LT(glm::length(sum / 4000.0f), 0.05f);
}

// The draws are written out so that every build plays a seed alike; on this build they must be
// exactly what the standard library's distributions give, or the desktop's matches would change.
TEST(PortableDraws, MatchTheStandardDistributionsOfThisBuild) {
    struct Case {
        std::int64_t low;
        std::int64_t high;
    };
    const Case cases[] = {{0, 0},
                          {0, 1},
                          {3, 6},
                          {-5, 5},
                          {0, 52},
                          {0, 1 << 24},
                          {-7, INT32_MAX},
                          {INT32_MIN, INT32_MAX},
                          {0, INT64_MAX},
                          {INT64_MIN, -1},
                          {INT64_MIN, INT64_MAX}};
    for (const std::uint64_t seed : {1u, 4u, 99u, 123456789u}) {
        for (const Case& c : cases) {
            std::mt19937_64 ours(seed);
            std::mt19937_64 standard(seed);
            std::uniform_int_distribution<std::int64_t> draw(c.low, c.high);
            for (int i = 0; i < 500; ++i) {
                ASSERT_EQ(engine::DrawBetween(ours, c.low, c.high), draw(standard))
                    << "seed " << seed << ", [" << c.low << ", " << c.high << "], draw " << i;
            }
        }
        std::mt19937_64 ours(seed);
        std::mt19937_64 standard(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(engine::DrawUnit(ours), unit(standard)) << "seed " << seed << ", draw " << i;
        }
    }
}
