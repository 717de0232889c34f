/*
 * Springs an ice platform in a small level and checks what the player would see, hear and wait
 * for. The fixture builds the platform with its parts and runs a frame, so each test starts from a
 * platform that has already been through one. Tests then call ActivatePlatform and either read the
 * result at once, before another frame runs, or step frames and watch the clock. The turn moving
 * on is seen only through the level's recorder, by counting its challenger events before and
 * after.
 */
#include "arena/IcePlatform.h"

#include "MatchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/EulerAngles.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using test_support::MatchWorld;

namespace {

// A level whose first challenger has been announced, and one ice platform: its broken ice holds
// a dynamic shard, a kinematic one and a dynamic one under an inactive part.
class IceTest : public ::testing::Test {
protected:
    IceTest() {
        // The template is looked up as "TestSplash" but the object it makes is called "Splash", so
        // finding "Splash" in the scene proves that one was spawned.
        world.Engine().GetTemplates().Register(
            "TestSplash",
            [](engine::Scene& scene) -> engine::SceneObject& { return scene.CreateObject("Splash"); });
        level = world.LoadLevel();
        world.Engine().Frame(Step);
        engine::Scene& scene = world.Engine().ActiveScene();
        root = &scene.CreateObject("Ice");
        root->SetLocalPosition({6.0f, 0.5f, -2.0f});
        intact = &root->AddComponent<engine::MeshRenderer>();
        broken = &scene.CreateObject("Broken", root);
        broken->SetActive(false);
        moving = &Shard("Moving", *broken, {7.0f, 0.5f, -2.0f});
        still = &Shard("Kinematic", *broken, {5.0f, 0.5f, -2.0f});
        still->SetKinematic(true);
        engine::SceneObject& asleep = scene.CreateObject("Asleep", broken);
        asleep.SetActive(false);
        // All three shards are equally far from the blast centre (6, -0.5, -2): offsets (1, 1, 0),
        // (-1, 1, 0) and (0, 1, 1), each about 1.414 long. A shard left without force was
        // therefore skipped, not out of reach.
        hidden = &Shard("Hidden", asleep, {6.0f, 0.5f, -1.0f});
        platform = &root->AddComponent<IcePlatform>();
        platform->_brokenIcePlatform = *broken;
        platform->waterSplash = world.Engine().GetTemplates().FindOrNull("TestSplash");
        world.Engine().Frame(Step);
    }

    // Takes a world position, set after parenting, so the platform's own place is not added to it.
    engine::RigidBody& Shard(const char* name, engine::SceneObject& parent, glm::vec3 at) {
        engine::SceneObject& shard = world.Engine().ActiveScene().CreateObject(name, &parent);
        shard.SetPosition(at);
        return shard.AddComponent<engine::RigidBody>();
    }
    int Challengers() const {
        int n = 0;
        for (const std::string& e : level.recorder->Events) {
            // Searching backwards from index 0 can match only at the very start, which makes this
            // a prefix test.
            n += e.rfind("challenger:", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    double Now() { return world.Engine().Time().time; }

    float Step = 0.125f; // exact in binary, so the 2 s and 5 s land on frame boundaries
    MatchWorld world;
    test_support::Level level;
    // Borrowed pointers to things made in the scene; one dangles once its object is destroyed.
    engine::SceneObject* root = nullptr;
    engine::SceneObject* broken = nullptr;
    engine::MeshRenderer* intact = nullptr;
    engine::RigidBody* moving = nullptr;
    engine::RigidBody* still = nullptr;
    engine::RigidBody* hidden = nullptr;
    IcePlatform* platform = nullptr;
};

TEST_F(IceTest, SpringingSwapsTheIceBlowsTheActiveShardsApartAndSplashes) {
    const std::size_t soundsBefore = world.Audio().Played().size();
    platform->ActivatePlatform();

    EXPECT_FALSE(intact->Enabled()) << "the intact ice is no longer drawn";
    EXPECT_TRUE(root->ActiveSelf()) << "its object stays";
    EXPECT_TRUE(broken->ActiveInHierarchy());
    // Flop, then IceBreak, in the same frame.
    const auto& played = world.Audio().Played();
    ASSERT_EQ(played.size(), soundsBefore + 2);
    EXPECT_EQ(played[soundsBefore].clip, "Sounds/Flop");
    EXPECT_EQ(played[soundsBefore + 1].clip, "Sounds/IceBreak");
    EXPECT_EQ(played[soundsBefore].startTime, played[soundsBefore + 1].startTime);

    // From 1 below the platform, 300 at the centre falling off to nothing at 10.
    const glm::vec3 centre(6.0f, -0.5f, -2.0f);
    // The offset (1, 1, 0) gives 300 * (1 - 1.414 / 10), about 257.6, or about 182.1 along both x
    // and y.
    const glm::vec3 offset = moving->Object().Position() - centre;
    const glm::vec3 expected = glm::normalize(offset) * 300.0f * (1.0f - glm::length(offset) / 10.0f);
    EXPECT_NEAR(glm::distance(moving->PendingForce(), expected), 0.0f, 1e-3f);
    EXPECT_EQ(still->PendingForce(), glm::vec3(0.0f)) << "kinematic shards are not moved";
    EXPECT_EQ(hidden->PendingForce(), glm::vec3(0.0f)) << "shards under an inactive part are not gathered";

    engine::SceneObject* splash = world.Engine().ActiveScene().FindOrNull("Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Position(), root->Position());
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(splash->Rotation(), engine::QuatFromEuler({90.0f, 0.0f, 0.0f}))), 1.0f,
                1e-6f);
}

// Under a moved and turned parent the blast comes from where the platform is in the world, not
// from its place within the parent.
TEST_F(IceTest, TheBlastComesFromThePlatformsWorldPlaceUnderAMovedParent) {
    engine::SceneObject& row = world.Engine().ActiveScene().CreateObject("Row");
    row.SetPosition({-20.0f, 3.0f, 5.0f});
    row.SetEulerAngles({0.0f, 90.0f, 0.0f});
    root->SetParent(&row, true); // keeps its world place: now far from its local position
    // Guards the test itself: if the local and world places were close, a blast from the wrong one
    // could pass.
    ASSERT_GT(glm::distance(root->LocalPosition(), root->Position()), 5.0f);
    world.Engine().Frame(Step);
    platform->ActivatePlatform();
    const glm::vec3 centre = root->Position() - glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 offset = moving->Object().Position() - centre;
    const glm::vec3 expected = glm::normalize(offset) * 300.0f * (1.0f - glm::length(offset) / 10.0f);
    EXPECT_NEAR(glm::distance(moving->PendingForce(), expected), 0.0f, 1e-3f);
    ASSERT_NE(world.Engine().ActiveScene().FindOrNull("Splash"), nullptr);
    EXPECT_NEAR(
        glm::distance(world.Engine().ActiveScene().FindOrNull("Splash")->Position(), root->Position()), 0.0f,
        1e-4f);
}

TEST_F(IceTest, HandsOnExactlyTwoSecondsAfterSpringingAndRemovesTheBrokenIceAtFive) {
    const int before = Challengers();
    platform->ActivatePlatform();
    const double sprung = Now();
    // Turns false when the broken ice is destroyed, where the raw pointer could not be asked.
    const engine::WeakRef<engine::SceneObject> shards(broken);
    std::vector<double> handOns;
    double removed = -1.0;
    while (Now() - sprung < 6.0) {
        const int challengers = Challengers();
        world.Engine().Frame(Step);
        // Adds one entry per frame even if two challengers were announced in it; the total checked
        // after the loop catches that case.
        if (Challengers() > challengers) {
            handOns.push_back(Now() - sprung);
        }
        if (!shards && removed < 0.0) {
            removed = Now() - sprung;
        }
    }
    ASSERT_EQ(handOns.size(), 1u);
    EXPECT_DOUBLE_EQ(handOns[0], 2.0);
    EXPECT_EQ(Challengers(), before + 1);
    EXPECT_DOUBLE_EQ(removed, 5.0);
    EXPECT_TRUE(root->IsAlive()) << "the platform itself stays";
    EXPECT_FALSE(intact->Enabled());
}

// A platform missing its parts still hands the turn on, and says what was missing.
TEST_F(IceTest, MissingPartsAreLoggedAndTheTurnStillMovesOn) {
    // The parts go after the platform's first frame, so their absence has to be noticed from
    // springing onwards.
    root->RemoveComponent(*intact);
    platform->_brokenIcePlatform.Reset();
    platform->waterSplash = nullptr;
    const int before = Challengers();
    platform->ActivatePlatform();
    // 16 frames of 0.125 s reach the 2 s hand-on exactly; the 17th is a margin.
    world.Engine().RunFrames(17, Step);
    EXPECT_EQ(Challengers(), before + 1);
    const engine::Log& log = world.Engine().GetLog();
    EXPECT_TRUE(log.Contains("no mesh renderer shows the intact ice"));
    EXPECT_TRUE(log.Contains("no broken ice to show"));
    EXPECT_TRUE(log.Contains("no water splash to spawn"));
}

} // namespace
