#include "arena/GatePlatform.h"

#include "MatchWorld.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using test_support::MatchWorld;

namespace {

// A level whose first challenger has been announced, plus one gate platform of halves 1.2 apart.
class GateTest : public ::testing::Test {
protected:
    GateTest() {
        level = world.LoadLevel();
        world.Engine().Frame(Step);
        engine::Scene& scene = world.Engine().ActiveScene();
        engine::SceneObject& root = scene.CreateObject("Gate");
        root.SetLocalPosition({10.0f, 2.0f, -1.0f});
        root.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        left = &scene.CreateObject("Left", &root);
        left->SetLocalPosition({-0.6f, 0.5f, 0.25f});
        right = &scene.CreateObject("Right", &root);
        right->SetLocalPosition({0.6f, 0.5f, 0.25f});
        gate = &root.AddComponent<GatePlatform>();
        gate->_gateLeft = *left;
        gate->_gateRight = *right;
    }

    int Challengers() const {
        int n = 0;
        for (const std::string& e : level.recorder->Events) {
            n += e.rfind("challenger:", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    double Now() { return world.Engine().Time().time; }
    // Runs frames for the given seconds, returning the game times at which the turn moved on.
    std::vector<double> Run(double seconds) {
        std::vector<double> handOns;
        const double end = Now() + seconds;
        while (Now() < end - 1e-9) {
            const int before = Challengers();
            world.Engine().Frame(Step);
            for (int i = before; i < Challengers(); ++i) {
                handOns.push_back(Now());
            }
        }
        return handOns;
    }

    float Step = 0.125f; // exact in binary, so phase ends do not hang on rounding
    MatchWorld world;
    test_support::Level level;
    engine::SceneObject* left = nullptr;
    engine::SceneObject* right = nullptr;
    GatePlatform* gate = nullptr;
};

TEST_F(GateTest, SpringingPlaysFlopAtOnceAndOpensBothHalvesAlongTheParentsX) {
    world.Engine().Frame(Step); // the platform's first frame takes the closed positions
    gate->ActivatePlatform();
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Flop"), 1);
    EXPECT_EQ(left->LocalPosition(), glm::vec3(-0.6f, 0.5f, 0.25f));

    world.Engine().Frame(Step);
    // Speed 1, distance 3: one frame covers 1/8 of the way.
    EXPECT_NEAR(left->LocalPosition().x, -0.6f + 3.0f / 8.0f, 1e-5f);
    EXPECT_NEAR(right->LocalPosition().x, 0.6f - 3.0f / 8.0f, 1e-5f);
    EXPECT_FLOAT_EQ(left->LocalPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(right->LocalPosition().z, 0.25f);
}

TEST_F(GateTest, AtSpeedFiveAndSixtyFramesASecondEachMovementTakesSixtySixFrames) {
    Step = 1.0f / 60.0f;
    gate->_gateSpeed = 5.0f;
    world.Engine().Frame(Step);
    gate->ActivatePlatform();
    int opening = 0;
    while (world.Engine().ActiveScene().PendingDelayedCalls() == 0 && opening < 1000) {
        world.Engine().Frame(Step);
        ++opening;
    }
    EXPECT_EQ(opening, 66);
    EXPECT_NEAR(right->LocalPosition().x, 0.6f - 3.0f, 0.01f);
    EXPECT_NEAR(left->LocalPosition().x, -0.6f + 3.0f, 0.01f);
}

struct QuickCase {
    const char* name;
    float speed;
    float distance;
};

class QuickGateTest : public GateTest, public ::testing::WithParamInterface<QuickCase> {};

// A jump in one frame or nothing to move at all: the cycle is 1 s open and 1 s closed plus the
// two frames in which the halves move.
TEST_P(QuickGateTest, HandsOnOnceTwoSecondsAndTwoFramesAfterSpringing) {
    gate->_gateSpeed = GetParam().speed;
    gate->_distance = GetParam().distance;
    world.Engine().Frame(Step);
    const int before = Challengers();
    gate->ActivatePlatform();
    const double sprung = Now();

    world.Engine().Frame(Step);
    const float covered = GetParam().distance * std::min(1.0f, GetParam().speed * Step);
    EXPECT_NEAR(right->LocalPosition().x, 0.6f - covered, 1e-6f);
    EXPECT_NEAR(left->LocalPosition().x, -0.6f + covered, 1e-6f);

    const std::vector<double> handOns = Run(6.0);
    ASSERT_EQ(handOns.size(), 1u);
    EXPECT_DOUBLE_EQ(handOns[0] - sprung, 2.0 + 2.0 * Step);
    EXPECT_EQ(Challengers(), before + 1);
    EXPECT_NEAR(glm::distance(right->LocalPosition(), glm::vec3(0.6f, 0.5f, 0.25f)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(left->LocalPosition(), glm::vec3(-0.6f, 0.5f, 0.25f)), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Gate, QuickGateTest,
                         ::testing::Values(QuickCase{"StepTimesSpeedExactlyOne", 8.0f, 3.0f},
                                           QuickCase{"StepTimesSpeedAboveOne", 20.0f, 3.0f},
                                           QuickCase{"DistanceZero", 1.0f, 0.0f},
                                           QuickCase{"DistanceBelowTheArrivalTest", 1.0f, 0.005f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GateTest, ASlowCycleHandsOnExactlyOnceAndLeavesNothingPending) {
    Step = 1.0f / 60.0f;
    gate->_gateSpeed = 5.0f;
    world.Engine().Frame(Step);
    gate->ActivatePlatform();
    const double sprung = Now();
    // Halves linger within 0.01 of their targets for many frames; still one hand-on.
    const std::vector<double> handOns = Run(12.0);
    ASSERT_EQ(handOns.size(), 1u);
    // 66 frames opening, 1 s open, 66 frames closing, 1 s closed (within a frame of rounding).
    EXPECT_NEAR(handOns[0] - sprung, 2.0 + 132.0 / 60.0, 1.5 / 60.0);
    EXPECT_EQ(world.Engine().ActiveScene().PendingDelayedCalls(), 0u);
    EXPECT_NEAR(right->LocalPosition().x, 0.6f, 0.01f);
}

TEST_F(GateTest, AHalfMovedBeforeTheFirstFrameKeepsThatAsItsClosedPosition) {
    gate->_gateSpeed = 20.0f;
    right->SetLocalPosition({1.0f, 0.5f, 0.0f});
    world.Engine().Frame(Step);
    // Positions are taken once: a later move changes neither the open nor the closed position.
    right->SetLocalPosition({2.0f, 0.5f, 0.0f});
    gate->ActivatePlatform();
    world.Engine().Frame(Step);
    EXPECT_NEAR(right->LocalPosition().x, 1.0f - 3.0f, 1e-6f);
    Run(3.0);
    EXPECT_NEAR(glm::distance(right->LocalPosition(), glm::vec3(1.0f, 0.5f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(GateTest, UnsprungPlatformNeverMovesOrHandsOn) {
    EXPECT_TRUE(Run(5.0).empty());
    EXPECT_EQ(right->LocalPosition(), glm::vec3(0.6f, 0.5f, 0.25f));
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Flop"), 0);
}

struct BrokenGateCase {
    const char* name;
    bool leftSet;
    bool rightSet;
    double destroyRightAfter; // seconds after springing; negative: never
    float speed = 1.0f;
};

class BrokenGateTest : public GateTest, public ::testing::WithParamInterface<BrokenGateCase> {};

// A gate missing a half is a set-up fault: it must not crash, it says so once, it still sounds as
// any gate does when sprung, and the turn still moves on exactly once so the level can go on.
TEST_P(BrokenGateTest, StaysShutLogsOnceFlopsAndStillHandsOnOnce) {
    const BrokenGateCase& c = GetParam();
    gate->_gateSpeed = c.speed;
    if (!c.leftSet) {
        gate->_gateLeft = {};
    }
    if (!c.rightSet) {
        gate->_gateRight = {};
    }
    world.Engine().Frame(Step);
    gate->ActivatePlatform();
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Flop"), 1);
    std::vector<double> handOns;
    if (c.destroyRightAfter >= 0.0) {
        handOns = Run(c.destroyRightAfter);
        world.Engine().ActiveScene().DestroyImmediate(*right);
    }
    const std::vector<double> rest = Run(10.0);
    handOns.insert(handOns.end(), rest.begin(), rest.end());
    EXPECT_EQ(handOns.size(), 1u);
    EXPECT_EQ(world.Engine().GetLog().Count("a floor half is missing"), 1u);
    gate->ActivatePlatform(); // springing it again neither crashes nor logs again
    EXPECT_EQ(Run(3.0).size(), 1u);
    EXPECT_EQ(world.Engine().GetLog().Count("a floor half is missing"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Gate, BrokenGateTest,
                         ::testing::Values(BrokenGateCase{"NoLeftHalf", false, true, -1.0},
                                           BrokenGateCase{"NoRightHalf", true, false, -1.0},
                                           BrokenGateCase{"NoHalves", false, false, -1.0},
                                           BrokenGateCase{"RightHalfGoneWhileOpening", true, true, 0.5},
                                           // At speed 20 the halves jump open in one frame and wait 1 s.
                                           BrokenGateCase{"RightHalfGoneWhileOpen", true, true, 0.5, 20.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GateTest, AShutGateLeavesItsHalfWhereItIs) {
    gate->_gateRight = {};
    world.Engine().Frame(Step);
    gate->ActivatePlatform();
    Run(3.0);
    EXPECT_EQ(left->LocalPosition(), glm::vec3(-0.6f, 0.5f, 0.25f));
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Flop"), 1) << "sprung, it sounds as any gate does";
}

} // namespace
