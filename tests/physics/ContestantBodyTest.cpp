/*
 * Builds a contestant figure and checks it in its two states: standing, where its parts are
 * kinematic and follow the root object, and limp, where they are dynamic and joints alone hold
 * them together. The tests look parts up by object name through one shared helper.
 */
#include "scenes/ContestantBody.h"

#include "PhysicsFixture.h"

#include <glm/geometric.hpp>
#include <map>
#include <string>

using engine::RigidBody;

namespace {

// Keyed by object name, so two bodies with the same name would collapse into one entry and show up
// as a wrong map size.
std::map<std::string, RigidBody*> Parts(const ContestantBody& contestant) {
    std::map<std::string, RigidBody*> parts;
    for (RigidBody* body : contestant.root->GetComponentsInChildren<RigidBody>()) {
        parts[body->Object().Name()] = body;
    }
    return parts;
}

} // namespace

TEST_F(PhysicsFixture, ContestantIsJointedPartsThatStandKinematic) {
    Floor();
    const ContestantBody contestant = ContestantBody::Build(Scene(), nullptr, {1.0f, 0.0f, 2.0f});
    const auto parts = Parts(contestant);
    ASSERT_EQ(parts.size(), 6u);
    for (const char* name : {"Body", "Head", "ArmLeft", "ArmRight", "LegLeft", "LegRight"}) {
        ASSERT_TRUE(parts.count(name)) << name;
        EXPECT_TRUE(parts.at(name)->IsKinematic()) << name;
        EXPECT_NE(parts.at(name)->Object().FindChild(std::string(name) + "Visual"), nullptr) << name;
    }
    EXPECT_EQ(contestant.mainBody, parts.at("Body"));
    EXPECT_EQ(contestant.visuals.size(), 8u);
    // Five joints are just enough to link six parts into one figure without a loop.
    EXPECT_EQ(world.SimulatedJointCount(), 5);

    const glm::vec3 headBefore = parts.at("Head")->Object().Position();
    Run(1.0f);
    EXPECT_EQ(parts.at("Head")->Object().Position(), headBefore);
    // Moving the figure moves its standing parts with it.
    contestant.root->SetPosition({3.0f, 0.0f, 2.0f});
    Run(0.1f);
    // The root went from x = 1 to x = 3, so the head must shift by the same 2.
    EXPECT_NEAR(parts.at("Head")->Object().Position().x, headBefore.x + 2.0f, 1e-4f);
}

TEST_F(PhysicsFixture, RagdollFallsAndComesToRest) {
    Floor();
    const ContestantBody contestant = ContestantBody::Build(Scene(), nullptr, {0.0f, 0.0f, 0.0f});
    const auto parts = Parts(contestant);
    Run(0.2f);
    const float standingHeight = contestant.mainBody->Object().Position().y;
    // Measured while still standing, as the reference for the neck joint after the tumble.
    const float neck =
        glm::distance(parts.at("Head")->Object().Position(), contestant.mainBody->Object().Position());

    // The parts are released together before the push; a part left kinematic would hold up what is
    // jointed to it.
    for (auto& [name, body] : parts) {
        body->SetKinematic(false);
    }
    // Applied once, so it acts as a short shove that topples the figure rather than as a steady
    // push.
    contestant.mainBody->AddForce({0.0f, 0.0f, 400.0f});
    Run(0.3f);
    EXPECT_LT(contestant.mainBody->Object().Position().y, standingHeight);

    Run(6.0f);
    EXPECT_LT(contestant.mainBody->Object().Position().y, 0.5f);
    for (auto& [name, body] : parts) {
        EXPECT_GT(body->Object().Position().y, 0.0f) << name << " sank into the floor";
        EXPECT_LT(glm::length(body->Velocity()), 0.05f) << name << " still moving";
        EXPECT_LT(glm::length(body->AngularVelocity()), 0.1f) << name << " still turning";
        // Still one figure: every part near the torso.
        EXPECT_LT(glm::distance(body->Object().Position(), contestant.mainBody->Object().Position()), 1.0f)
            << name;
    }
    // The 1.0 limit above would miss a stretched neck, so this distance is held to within 0.03 of
    // its standing value.
    EXPECT_NEAR(
        glm::distance(parts.at("Head")->Object().Position(), contestant.mainBody->Object().Position()), neck,
        0.03f);
}
