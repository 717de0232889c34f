#include "MatchWorld.h"
#include "arena/CatapulPlatform.h"
#include "arena/CatapultMast.h"
#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using test_support::MatchWorld;

namespace {

struct ArmSetup {
    float startZ = 60.0f;
    float target = 30.0f;
    float speed = 300.0f;
    int ropeLinks = 3;
    bool joint = true;
    bool rope = true;
    bool contestant = true;
};

// A level whose first challenger has been announced, and a catapult built by hand for the player:
// a pivot at (0, 1, 0), the arm 2 units up its own up direction from it, a rope of plain links.
class CatapultTest : public ::testing::Test {
protected:
    // Four frames to the 0.05 s of the firing, eight to the 0.1 s of the release.
    static constexpr float Step = 0.0125f;
    static constexpr glm::vec3 Pivot{0.0f, 1.0f, 0.0f};
    static constexpr float ArmLength = 2.0f;

    CatapultTest() {
        level = world.LoadLevel();
        world.Engine().Frame(Step);
    }

    void Build(const ArmSetup& setup) {
        engine::Scene& scene = world.Engine().ActiveScene();
        {
            engine::Scene::Assembly assembly(scene);
            engine::SceneObject& root = scene.CreateObject("Catapult");
            engine::SceneObject& pivot = scene.CreateObject("Pivot", &root);
            pivot.SetPosition(Pivot);
            arm = &scene.CreateObject("Arm", &root);
            arm->SetEulerAngles({0.0f, 0.0f, setup.startZ});
            arm->SetPosition(Pivot + arm->Rotation() * glm::vec3(0.0f, ArmLength, 0.0f));
            links.clear();
            engine::SceneObject* rope = nullptr;
            if (setup.rope) {
                rope = &scene.CreateObject("Rope", arm);
                for (int i = 0; i < setup.ropeLinks; ++i) {
                    auto& body =
                        scene.CreateObject(std::to_string(i + 1), rope).AddComponent<engine::RigidBody>();
                    body.SetKinematic(true);
                    links.push_back(&body);
                }
            }
            mast = &arm->AddComponent<CatapultMast>();
            mast->_speed = setup.speed;
            mast->_targetAngle = setup.target;
            mast->_rotationPoint = pivot;
            mast->_rope = rope;
            arm->AddComponent<engine::RigidBody>().SetKinematic(true);
            platform = &root.AddComponent<CatapulPlatform>();
            platform->_catapulMast = *mast;
            if (setup.joint) {
                platform->_connectionPoint = arm->AddComponent<engine::FixedJoint>();
            }
            if (setup.contestant) {
                platform->_character = *Player();
            }
        }
        world.Engine().Frame(Step); // the platform's first frame hands the arm its platform
    }

    Character* Player() const { return level.challengers[0]; }
    double Now() { return world.Engine().Time().time; }
    float ArmZ() const { return arm->EulerAngles().z; }
    float Off(float target) const { return std::abs(CatapultMast::AngleDifference(ArmZ(), target)); }
    std::vector<double> HandOns() {
        std::vector<double> times;
        for (const auto& r : world.Engine().GetTrace().Events("next_challenger_requested")) {
            times.push_back(r["t"].get<double>());
        }
        return times;
    }

    // Frames until `seconds` after the springing, noting when each step of the trap first shows.
    struct Timeline {
        std::optional<double> fallen, armMoved, ropeFreed, released;
        float closestToTarget = 360.0f;
    };
    Timeline RunUntil(double sprungAt, double seconds, float target) {
        Timeline seen;
        const float startZ = ArmZ();
        while (Now() < sprungAt + seconds - 1e-9) {
            world.Engine().Frame(Step);
            const double t = Now() - sprungAt;
            if (!seen.fallen && !Player()->GetMainBody()->IsKinematic()) {
                seen.fallen = t;
            }
            if (!seen.armMoved && ArmZ() != startZ) {
                seen.armMoved = t;
            }
            if (!seen.ropeFreed && !links.empty() && !links.front()->IsKinematic()) {
                seen.ropeFreed = t;
            }
            if (!seen.released && !platform->_connectionPoint) {
                seen.released = t;
            }
            seen.closestToTarget = std::min(seen.closestToTarget, Off(target));
        }
        return seen;
    }

    MatchWorld world;
    test_support::Level level;
    engine::SceneObject* arm = nullptr;
    CatapultMast* mast = nullptr;
    CatapulPlatform* platform = nullptr;
    std::vector<engine::RigidBody*> links;
};

TEST_F(CatapultTest, OneActivationFromTheGlueToTheHandOnFrameByFrame) {
    Build({});
    engine::FixedJoint* joint = platform->_connectionPoint.Get();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(platform->character.Get(), Player());
    EXPECT_EQ(mast->CatapulPlatform.Get(), platform);

    const double sprung = Now();
    platform->ActivatePlatform();
    // At once: glued to the main body, the sound, the trace; the body itself still stands.
    EXPECT_EQ(joint->ConnectedBody(), Player()->GetMainBody());
    EXPECT_EQ(world.Audio().PlayCount("Sounds/CatapulActive"), 1);
    const auto activated = world.Engine().GetTrace().Events("platform_activated");
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0]["kind"], "CatapulPlatform");
    EXPECT_EQ(activated[0]["character"], Player()->CharacterName);
    EXPECT_TRUE(Player()->GetMainBody()->IsKinematic());

    const Timeline seen = RunUntil(sprung, 3.1, 30.0f);
    // Fires at 0.05 s; the arm and the rope start on the next frame. 30° at 3.75° a frame takes
    // eight frames; the ninth finds the arm within 1° and the joint goes 0.1 s after it.
    ASSERT_TRUE(seen.fallen && seen.armMoved && seen.ropeFreed && seen.released);
    EXPECT_NEAR(*seen.fallen, 0.05, 1e-6);
    EXPECT_NEAR(*seen.armMoved, 0.05 + Step, 1e-6);
    EXPECT_NEAR(*seen.ropeFreed, 0.05 + Step, 1e-6);
    EXPECT_NEAR(*seen.released, 0.05 + 9 * Step + 0.1, 1e-6);
    for (engine::RigidBody* body : Player()->Object().GetComponentsInChildren<engine::RigidBody>()) {
        EXPECT_FALSE(body->IsKinematic());
    }
    // The last link is the anchor and stays with the arm.
    EXPECT_FALSE(links[1]->IsKinematic());
    EXPECT_TRUE(links[2]->IsKinematic());
    // Turned about the pivot: still 2 from it, along its own up direction, at the target.
    EXPECT_LT(Off(30.0f), 1.0f);
    EXPECT_NEAR(glm::distance(arm->Position(), Pivot), ArmLength, 1e-4f);
    EXPECT_NEAR(glm::distance(arm->Position(), Pivot + arm->Rotation() * glm::vec3(0.0f, ArmLength, 0.0f)),
                0.0f, 1e-4f);

    const std::vector<double> handOns = HandOns();
    ASSERT_EQ(handOns.size(), 1u);
    EXPECT_NEAR(handOns[0] - sprung, 3.05, 1e-6);
}

TEST_F(CatapultTest, AnArmAlreadyWithinOneDegreeStaysAndLetsGoATenthOfASecondLater) {
    Build({.startZ = 30.5f, .target = 30.0f});
    const glm::vec3 before = arm->Position();
    const double sprung = Now();
    platform->ActivatePlatform();
    const Timeline seen = RunUntil(sprung, 0.5, 30.0f);
    EXPECT_FALSE(seen.armMoved);
    EXPECT_EQ(arm->Position(), before);
    ASSERT_TRUE(seen.released);
    EXPECT_NEAR(*seen.released, 0.05 + Step + 0.1, 1e-6);
}

struct LongStepCase {
    const char* name;
    ArmSetup setup;
    float step;
    // Turning frames after the firing, the last one ending on the target.
    int turningFrames;
};

class CatapultLongStepTest : public CatapultTest, public ::testing::WithParamInterface<LongStepCase> {};

// Steps that would jump the ±1° window land on the target instead, and the arm lets go.
TEST_P(CatapultLongStepTest, TheStepThatWouldPassTheTargetEndsOnIt) {
    const LongStepCase& c = GetParam();
    Build(c.setup);
    platform->ActivatePlatform();
    for (int i = 0; i < 10 && !mast->_trigger; ++i) {
        world.Engine().Frame(c.step);
    }
    float last = ArmZ();
    int turning = 0;
    for (int i = 0; i < 20; ++i) {
        world.Engine().Frame(c.step);
        const float moved = CatapultMast::AngleDifference(last, ArmZ());
        const float ahead = CatapultMast::AngleDifference(last, c.setup.target);
        if (moved == 0.0f) {
            break;
        }
        ++turning;
        EXPECT_GT(moved * ahead, 0.0f) << "frame " << turning << " turned away from the target";
        EXPECT_LE(std::abs(moved), std::abs(ahead) + 1e-3f) << "frame " << turning << " passed the target";
        last = ArmZ();
    }
    EXPECT_EQ(turning, c.turningFrames);
    EXPECT_LT(Off(c.setup.target), 1e-3f);
    world.Engine().RunFrames(static_cast<int>(std::ceil(0.1f / c.step)) + 1, c.step);
    EXPECT_FALSE(platform->_connectionPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Catapult, CatapultLongStepTest,
    ::testing::Values(
        // 5° a frame from 62°: six steps to 32°, then 27° would pass 30°.
        LongStepCase{"FiveDegreeSteps", {.startZ = 62.0f, .target = 30.0f, .speed = 400.0f}, 0.0125f, 7},
        // A tenth of a second at 300° a second: 30° would carry 50° past 25°.
        LongStepCase{"OneLongFrame", {.startZ = 50.0f, .target = 25.0f, .speed = 300.0f}, 0.1f, 1},
        // Tilted the other way, across 0°: 340° would pass 355° on its way to 360°.
        LongStepCase{"LeaningTheOtherWay", {.startZ = 340.0f, .target = 355.0f, .speed = 400.0f}, 0.05f, 1}),
    [](const auto& param) { return std::string(param.param.name); });

struct MissCase {
    const char* name;
    ArmSetup setup;
    // Where the arm ends up, and how far from it it may be.
    float endZ;
    float endTolerance;
};

class CatapultMissTest : public CatapultTest, public ::testing::WithParamInterface<MissCase> {};

// The body stays on the arm, yet the turn passes on at 3.05 s all the same.
TEST_P(CatapultMissTest, TheJointStaysAndTheTurnStillPassesOn) {
    const MissCase& c = GetParam();
    Build(c.setup);
    const double sprung = Now();
    platform->ActivatePlatform();
    const Timeline seen = RunUntil(sprung, 3.1, c.setup.target);

    EXPECT_GT(seen.closestToTarget, 1.0f);
    EXPECT_TRUE(platform->_connectionPoint);
    const glm::quat r = arm->Rotation();
    ASSERT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    EXPECT_LE(std::abs(CatapultMast::AngleDifference(ArmZ(), c.endZ)), c.endTolerance);
    const std::vector<double> handOns = HandOns();
    ASSERT_EQ(handOns.size(), 1u);
    EXPECT_NEAR(handOns[0] - sprung, 3.05, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Catapult, CatapultMissTest,
    ::testing::Values(
        // The target lies past upright, on the other side: the arm stops upright.
        MissCase{"ATargetBeyondUprightIsNeverReached", {.startZ = 60.0f, .target = 330.0f}, 0.0f, 3.75f},
        // 30° at 5° a second needs 6 s; 244 frames of 1/16° have turned by 3.1 s.
        MissCase{
            "ASwingSlowerThanTheHandOn", {.startZ = 60.0f, .target = 30.0f, .speed = 5.0f}, 44.75f, 0.01f},
        // Upright there is no axis to turn about.
        MissCase{"AnUprightArmDoesNotTurn", {.startZ = 0.0f, .target = 30.0f}, 0.0f, 1e-4f}),
    [](const auto& param) { return std::string(param.param.name); });

struct RopeCase {
    const char* name;
    int links;
};

class CatapultRopeTest : public CatapultTest, public ::testing::WithParamInterface<RopeCase> {};

TEST_P(CatapultRopeTest, TheSwingFreesEveryLinkButTheLast) {
    Build({.ropeLinks = GetParam().links});
    platform->ActivatePlatform();
    for (int i = 0; i < 6; ++i) {
        world.Engine().Frame(Step);
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i]->IsKinematic(), i + 1 == links.size()) << "link " << i + 1;
    }
    EXPECT_NE(ArmZ(), 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Catapult, CatapultRopeTest,
                         ::testing::Values(RopeCase{"NoLinks", 0}, RopeCase{"OneLinkReleasesNothing", 1},
                                           RopeCase{"TwoLinks", 2}, RopeCase{"FiveLinks", 5}),
                         [](const auto& param) { return std::string(param.param.name); });

struct DegradedCase {
    const char* name;
    ArmSetup setup;
    bool destroyJointMidSwing = false;
    const char* logged = nullptr;
};

class CatapultDegradedTest : public CatapultTest, public ::testing::WithParamInterface<DegradedCase> {};

// What a scene can leave out or take away: the trap still sounds, swings and passes the turn on.
TEST_P(CatapultDegradedTest, StillSoundsSwingsAndPassesTheTurnOn) {
    const DegradedCase& c = GetParam();
    Build(c.setup);
    const double sprung = Now();
    platform->ActivatePlatform();
    EXPECT_EQ(world.Audio().PlayCount("Sounds/CatapulActive"), 1);
    if (c.destroyJointMidSwing) {
        RunUntil(sprung, 0.1, 30.0f);
        engine::FixedJoint* joint = platform->_connectionPoint.Get();
        ASSERT_NE(joint, nullptr);
        joint->Object().RemoveComponent(*joint);
    }
    RunUntil(sprung, 3.1, 30.0f);
    EXPECT_LE(Off(30.0f), 1.0f);
    EXPECT_EQ(Player()->GetMainBody()->IsKinematic(), !c.setup.contestant);
    const std::vector<double> handOns = HandOns();
    ASSERT_EQ(handOns.size(), 1u);
    EXPECT_NEAR(handOns[0] - sprung, 3.05, 1e-6);
    if (c.logged != nullptr) {
        EXPECT_TRUE(world.Engine().GetLog().Contains(c.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catapult, CatapultDegradedTest,
    ::testing::Values(DegradedCase{"NoJoint", {.joint = false}},
                      DegradedCase{"JointDestroyedBeforeTheRelease", {}, true},
                      DegradedCase{"NoRope", {.rope = false}, false, "has no rope"},
                      DegradedCase{"NobodyOnThePlatform", {.contestant = false}, false, "with nobody on it"}),
    [](const auto& param) { return std::string(param.param.name); });

struct AngleCase {
    float from;
    float to;
    float expected;
};

class AngleDifferenceTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleDifferenceTest, IsTheSignedShortestTurn) {
    EXPECT_FLOAT_EQ(CatapultMast::AngleDifference(GetParam().from, GetParam().to), GetParam().expected)
        << GetParam().from << " to " << GetParam().to;
}

INSTANTIATE_TEST_SUITE_P(Catapult, AngleDifferenceTest,
                         ::testing::Values(AngleCase{350.0f, 10.0f, 20.0f}, AngleCase{10.0f, 350.0f, -20.0f},
                                           AngleCase{359.0f, 1.0f, 2.0f}, AngleCase{1.0f, 359.0f, -2.0f},
                                           AngleCase{45.0f, 90.0f, 45.0f}, AngleCase{90.0f, 45.0f, -45.0f},
                                           AngleCase{30.0f, 30.0f, 0.0f},
                                           // Half a turn either way reads as -180, never +180.
                                           AngleCase{0.0f, 180.0f, -180.0f}, AngleCase{180.0f, 0.0f, -180.0f},
                                           AngleCase{0.0f, 180.5f, -179.5f}, AngleCase{0.0f, 179.5f, 179.5f},
                                           // Angles outside 0 to 360 wrap as well.
                                           AngleCase{10.0f, 370.0f, 0.0f}, AngleCase{720.0f, 0.0f, 0.0f},
                                           AngleCase{-90.0f, 90.0f, -180.0f},
                                           AngleCase{0.0f, -350.0f, 10.0f}));

} // namespace
