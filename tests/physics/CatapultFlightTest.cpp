/*
 * Springs the catapult under a dressed contestant in a small simulated scene and checks the swing,
 * the release, the flight and the landing. The fixture builds the scene and lets it settle, so a
 * test starts from rest, notes the poses it will compare with, calls ActivatePlatform and runs the
 * simulation on. Those poses have to be noted before the springing, since the travel and the turns
 * are measured from them. The same setup serves a run at several frame rates and a run that
 * springs the catapult twice.
 */
#include "PhysicsFixture.h"
#include "arena/CatapulPlatform.h"
#include "arena/CatapultMast.h"
#include "contestants/Character.h"
#include "scenes/CatapulPlatformTemplate.h"
#include "scenes/ContestantDressing.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace {

// The game's catapult with a dressed contestant on its cup, over ground at the catapult's footing.
class CatapultFlightTest : public PhysicsFixture {
protected:
    CatapultFlightTest() {
        RegisterCatapulPlatformTemplate(engine);
        engine::SceneObject& ground = Scene().CreateObject("Ground");
        // The box is one unit thick and centred half a unit below the footing, so its top face
        // lies exactly at CatapultFootingY.
        ground.SetPosition({0.0f, CatapultFootingY - 0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});
        catapult = &Scene().Instantiate(*engine.GetTemplates().FindOrNull(CatapulPlatformTemplateName),
                                        nullptr, {4.0f, 0.0f, 1.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        flung = BuildDressedContestant(Scene(), "Flung", {}).character;
        flung->Object().SetPosition({4.0f, 0.0f, 1.0f});
        platform = catapult->GetComponent<CatapulPlatform>();
        platform->SetCharacter(*flung);
        mast = platform->_catapulMast.Get();
        // The order of the children matters to the tests: they treat the last link as the anchor
        // that stays with the arm, and the ones before it as free once the catapult has sprung.
        for (engine::SceneObject* link : mast->_rope->Children()) {
            links.push_back(link->GetComponent<engine::RigidBody>());
        }
        Run(0.5f);
    }

    engine::SceneObject* catapult = nullptr;
    Character* flung = nullptr;
    CatapulPlatform* platform = nullptr;
    CatapultMast* mast = nullptr;
    std::vector<engine::RigidBody*> links;
};

TEST_F(CatapultFlightTest, TheArmCollectsTheTemplatesRopeAndFlingsTheBodyFarAlongItsThrow) {
    // Calling links.back() on an empty vector is undefined, so a wrong count must stop the test
    // here and not merely be reported.
    ASSERT_EQ(links.size(), 4u);
    const glm::vec3 start = flung->GetMainBody()->Object().Position();
    const glm::vec3 anchorAtRest = links.back()->Object().Position();
    const engine::SceneObject& arm = mast->Object();
    const engine::SceneObject& wheel = *catapult->FindChild("Frame")->FindChild("Ratchet");
    const glm::quat armAtRest = arm.Rotation();
    const glm::quat wheelAtRest = wheel.Rotation();
    platform->ActivatePlatform();
    flung->PlayFallingAnim(true);
    Run(0.5f);
    EXPECT_FALSE(platform->_connectionPoint) << "the body is still tied to the arm";
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i]->IsKinematic(), i + 1 == links.size()) << "link " << i + 1;
    }
    // The anchor rode up with the arm; the freed links swing from it, held together.
    const glm::vec3 anchor = links.back()->Object().Position();
    EXPECT_GT(anchor.y, anchorAtRest.y + 0.5f);
    auto expectHeldTogether = [&](bool hanging) {
        // The limit grows by 0.21 for each link further from the anchor: of four links, the third
        // may be 0.26 away and the first 0.68. The anchor position is a copy taken half a second
        // after the springing, so the later call also needs the arm to be near that place still.
        for (std::size_t i = 0; i + 1 < links.size(); ++i) {
            const glm::vec3 at = links[i]->Object().Position();
            EXPECT_LT(glm::distance(at, anchor), 0.21f * static_cast<float>(links.size() - 1 - i) + 0.05f)
                << "link " << i + 1;
            if (hanging) {
                EXPECT_LT(at.y, links[i + 1]->Object().Position().y) << "link " << i + 1;
            }
        }
    };
    expectHeldTogether(false);
    // The ratchet wheel beside the axle turned with the arm, about the same axis.
    const glm::quat armTurn = arm.Rotation() * glm::inverse(armAtRest);
    EXPECT_GT(glm::angle(armTurn), glm::radians(40.0f));
    // A quaternion and its negative are the same rotation, so it is the absolute dot product that
    // reaches 1 when wheel and arm have made the same turn.
    EXPECT_NEAR(std::abs(glm::dot(wheel.Rotation() * glm::inverse(wheelAtRest), armTurn)), 1.0f, 1e-4f);

    Run(3.0f);
    expectHeldTogether(true);
    const glm::vec3 landed = flung->GetMainBody()->Object().Position();
    // The frame's local +x axis, brought into world space, is the way the throw has to go.
    const glm::vec3 throwDirection = catapult->FindChild("Frame")->Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 travel = landed - start;
    // Only distance over the ground counts, and a cosine above 0.95 lets the path stray by about
    // 18 degrees.
    travel.y = 0.0f;
    EXPECT_GT(glm::length(travel), 10.0f) << "the body dropped instead of flying";
    EXPECT_GT(glm::dot(glm::normalize(travel), throwDirection), 0.95f);
    EXPECT_LT(landed.y, CatapultFootingY + 1.0f) << "the body has not come down";
    for (engine::RigidBody* part : flung->Object().GetComponentsInChildren<engine::RigidBody>()) {
        EXPECT_LT(glm::distance(part->Object().Position(), landed), 1.2f)
            << part->Object().Name() << " came apart from the body";
    }
}

// The release hands the body the swing's speed whatever the frame rate: at 60 frames a second
// alone, a release that dropped the body would still look right.
class CatapultFlightRateTest : public CatapultFlightTest, public ::testing::WithParamInterface<int> {};

TEST_P(CatapultFlightRateTest, FlingsTheBodyFarAtEveryFrameRate) {
    const float frame = 1.0f / static_cast<float>(GetParam());
    const glm::vec3 start = flung->GetMainBody()->Object().Position();
    platform->ActivatePlatform();
    // As long as the two runs of the test above together, 0.5 and 3 seconds.
    Run(3.5f, frame);
    const glm::vec3 landed = flung->GetMainBody()->Object().Position();
    const glm::vec3 throwDirection = catapult->FindChild("Frame")->Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 travel = landed - start;
    travel.y = 0.0f;
    EXPECT_GT(glm::length(travel), 10.0f) << "the body dropped instead of flying";
    EXPECT_GT(glm::dot(glm::normalize(travel), throwDirection), 0.95f);
    EXPECT_FALSE(platform->_connectionPoint) << "the body is still tied to the arm";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, CatapultFlightRateTest, ::testing::Values(30, 50, 90, 120),
                         [](const auto& param) { return std::to_string(param.param) + "fps"; });

// Sprung a second time (a scene that asks twice), the catapult neither throws the landed body
// again nor stalls the match: it swings with nothing on it and hands on once more.
TEST_F(CatapultFlightTest, ASecondSpringingThrowsNothingMoreAndStillHandsOn) {
    constexpr const char* HandOn = "asked for the next challenger";
    platform->ActivatePlatform();
    Run(3.5f);
    EXPECT_EQ(engine.GetLog().Count(HandOn), 1u);
    const float groundY = flung->GetMainBody()->Object().Position().y;
    platform->ActivatePlatform();
    float highest = groundY;
    // 210 frames of a sixtieth cover another 3.5 seconds. The height is read after every frame
    // because a body thrown and landed again could look untouched at the end.
    for (int frame = 0; frame < 210; ++frame) {
        Run(Frame);
        highest = std::max(highest, flung->GetMainBody()->Object().Position().y);
    }
    EXPECT_LT(highest, groundY + 0.3f) << "the landed body was thrown again";
    EXPECT_FALSE(platform->_connectionPoint);
    EXPECT_EQ(engine.GetLog().Count(HandOn), 2u) << "the second springing hands on too";
}

} // namespace
