#include "engine/core/Random.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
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
