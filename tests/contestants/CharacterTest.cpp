/*
 * Checks how a contestant's animator, rigid bodies and name label react when it is posed, dropped
 * and named. A shared helper builds a body with a nested limb, runs one frame and hands back the
 * character, so the tests see it after its start-up work. They then call the pose methods and read
 * the animator's flags, the bodies' kinematic state and the label's crosses. Stored preferences
 * have to be written before the helper is called, because the name and flag are compared straight
 * after it.
 */
#include "contestants/Character.h"

#include "MatchWorld.h"
#include "contestants/AI.h"
#include "ui/CharacterInfoUI.h"

#include <gtest/gtest.h>

using test_support::MatchWorld;

namespace {

class CharacterTest : public ::testing::Test {
protected:
    // A contestant built like a level's, in its own assembly; label made after the first frame.
    Character& Make(bool opponent, glm::vec3 position = {0, 0, 0}, float scaleY = 1.0f,
                    float offsetY = 0.0f) {
        engine::Scene& scene = world.Engine().ActiveScene();
        Character* character = nullptr;
        {
            // This block closes the assembly before the frame runs, so the component pointers,
            // label template and offset are in place when that frame starts.
            engine::Scene::Assembly assembly(scene);
            engine::SceneObject& body = scene.CreateObject("Body");
            body.SetPosition(position);
            body.SetLocalScale({1.0f, scaleY, 1.0f});
            character = &body.AddComponent<Character>();
            if (opponent) {
                body.AddComponent<AI>();
            }
            character->_animator = body.AddComponent<engine::Animator>();
            character->_mainBody = body.AddComponent<engine::RigidBody>();
            // Hip has no rigid body and Leg hangs below it, so a search of direct children alone
            // would miss Leg's body.
            scene.CreateObject("Leg", &scene.CreateObject("Hip", &body)).AddComponent<engine::RigidBody>();
            character->_characterInfoCanvas = world.Engine().GetTemplates().FindOrNull("TestLabel");
            character->_canvasOffsetY = offsetY;
        }
        world.Engine().Frame(0.1f);
        return *character;
    }

    static std::vector<engine::RigidBody*> Bodies(const Character& c) {
        return c.Object().GetComponentsInChildren<engine::RigidBody>();
    }

    static bool Crossed(const Character& c) {
        const CharacterInfoUI* label = c.GetCharacterInfoUI();
        // Starting from false for an empty list keeps a label without crosses from counting as
        // crossed out.
        bool all = !label->_crossAnimators.empty();
        for (const auto& cross : label->_crossAnimators) {
            all = all && cross->GetBool("start");
        }
        return all;
    }

    MatchWorld world;
};

TEST_F(CharacterTest, BodyPartsFollowTheAnimationUntilTheFall) {
    Character& c = Make(true);
    // Both bodies, the main one and Leg's, must be found first, or the loop below could pass
    // without checking anything.
    ASSERT_EQ(Bodies(c).size(), 2u);
    for (auto* body : Bodies(c)) {
        EXPECT_TRUE(body->IsKinematic());
    }
    EXPECT_EQ(c.GetMainBody(), c.Object().GetComponent<engine::RigidBody>());
}

TEST_F(CharacterTest, PosesClearEachOtherAndSadCrossesOut) {
    Character& c = Make(true);
    engine::Animator& anim = *c._animator;
    c.PlayHappyAnim(true);
    EXPECT_TRUE(anim.GetBool("Happy"));
    EXPECT_FALSE(Crossed(c));
    c.PlaySadAnim(true);
    EXPECT_FALSE(anim.GetBool("Happy"));
    EXPECT_TRUE(anim.GetBool("Sad"));
    EXPECT_TRUE(Crossed(c));
    // Passing false still clears Sad, set by the call before, while the crosses keep their start
    // flag.
    c.PlayHappyAnim(false);
    EXPECT_FALSE(anim.GetBool("Sad"));
    EXPECT_FALSE(anim.GetBool("Happy"));
    EXPECT_TRUE(Crossed(c)) << "the cross stays";
}

TEST_F(CharacterTest, SadWithoutThePoseStillCrossesOut) {
    Character& c = Make(true);
    c.PlaySadAnim(false);
    EXPECT_FALSE(c._animator->GetBool("Sad"));
    EXPECT_TRUE(Crossed(c));
}

class Falling : public CharacterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Falling, FreesTheBodyAndPlaysThePoseOrGoesLimp) {
    const bool ragdoll = GetParam();
    Character& c = Make(true);
    c.SetRagdollMode(ragdoll);
    // Sad is set beforehand so that its clearing by the fall can be seen. With ragdoll off, Fall
    // is set and the animator stays on; with ragdoll on, the animator is switched off and Fall
    // stays false.
    c.PlaySadAnim(true);
    c.PlayFallingAnim(true);
    for (auto* body : Bodies(c)) {
        EXPECT_FALSE(body->IsKinematic());
    }
    engine::Animator& anim = *c._animator;
    EXPECT_EQ(anim.GetBool("Fall"), !ragdoll);
    EXPECT_EQ(anim.Enabled(), !ragdoll);
    if (!ragdoll) {
        EXPECT_FALSE(anim.GetBool("Sad"));
        EXPECT_FALSE(anim.GetBool("Happy"));
    }
}

INSTANTIATE_TEST_SUITE_P(RagdollOffAndOn, Falling, ::testing::Bool());

TEST_F(CharacterTest, FallingFalseOnlySwitchesTheControllerOff) {
    Character& c = Make(true);
    c.PlayHappyAnim(true);
    c.PlayFallingAnim(false);
    EXPECT_FALSE(c._animator->Enabled());
    EXPECT_TRUE(c._animator->GetBool("Happy"));
    for (auto* body : Bodies(c)) {
        EXPECT_TRUE(body->IsKinematic());
    }
}

TEST_F(CharacterTest, ThePlayerTakesNameAndFlagFromTheStore) {
    world.Preferences().SetString("PlayerName", "QuizFan");
    world.Preferences().SetString("PlayerFlag", "UK");
    Character& player = Make(false);
    EXPECT_EQ(player.CharacterName, "QuizFan");
    EXPECT_EQ(player.CharacterFlag, "UK");
    EXPECT_EQ(player.GetCharacterInfoUI()->NameText()->Text(), "QuizFan");
    EXPECT_EQ(player.GetCharacterInfoUI()->GetCharacter(), &player);

    // An opponent ignores the store: it poses under a joke name.
    Character& opponent = Make(true);
    EXPECT_NE(opponent.CharacterName, "QuizFan");
    EXPECT_FALSE(opponent.CharacterName.empty());
}

TEST_F(CharacterTest, WithNothingStoredThePlayerHasEmptyNameAndFlag) {
    Character& player = Make(false);
    EXPECT_EQ(player.CharacterName, "");
    EXPECT_EQ(player.CharacterFlag, "");
    EXPECT_TRUE(player.GetCharacterInfoUI()->_flag->GetPicture().Empty());
}

TEST_F(CharacterTest, TheLabelHangsAboveOnceAndStaysWhenTheBodyMoves) {
    Character& c = Make(true, {4.0f, 0.0f, -2.0f}, 2.0f, 1.5f);
    engine::SceneObject& label = c.GetCharacterInfoUI()->Object();
    // Without a parent the label can't be carried along by the body, so its position is a world
    // position.
    EXPECT_EQ(label.Parent(), nullptr);
    const glm::vec3 at = label.Position();
    EXPECT_FLOAT_EQ(at.x, 4.2f);
    // From the body at (4, 0, -2), x shifts by 0.2 and z by 0.5; the height 3.5 equals the y scale
    // 2 plus the offset 1.5.
    EXPECT_FLOAT_EQ(at.y, 3.5f);
    EXPECT_FLOAT_EQ(at.z, -1.5f);
    c.Object().SetPosition({0.0f, -10.0f, 0.0f});
    world.Engine().RunFrames(3, 0.1f);
    EXPECT_EQ(label.Position(), at);
}

} // namespace
