/*
 * Checks how an animator walks its graph by setting parameters, running engine frames of chosen
 * length and reading the state and the panel back. The fixture builds the scene; a test hands it a
 * graph and then counts the time by hand. The expected numbers rest on this timing: the first
 * frame enters the first state of the list, even with a trigger waiting, and a later frame takes
 * at most one transition and counts its full length in the state it enters.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A root with an animator and a child "Panel" that its clips move; frames of the real engine loop.
class AnimatorFixture : public ::testing::Test {
protected:
    AnimatorFixture() : engine(MakeConfig()) {
        SceneObject& root = engine.ActiveScene().CreateObject("Root");
        panel = &engine.ActiveScene().CreateObject("Panel", &root);
        label = &panel->AddComponent<TextLabel>();
        animator = &root.AddComponent<Animator>();
    }
    // Static because it runs while the engine member is still being built.
    static EngineConfig MakeConfig() {
        EngineConfig config;
        config.echoLog = false;
        return config;
    }
    // Slides the panel's x from `from` to `to` over the clip.
    static AnimClip Slide(float from, float to, float seconds) {
        return {seconds,
                false,
                {Tween("Panel", AnimProperty::LocalPosition, {from, 0, 0, 0}, {to, 0, 0, 0}, seconds,
                       Ease::Linear)}};
    }
    void Play(AnimatorGraph graph) {
        animator->SetGraph(std::make_shared<const AnimatorGraph>(std::move(graph)));
    }
    float PanelX() const { return panel->LocalPosition().x; }

    // The scene belongs to the engine; the pointers below only borrow from it.
    Engine engine;
    SceneObject* panel = nullptr;
    TextLabel* label = nullptr;
    Animator* animator = nullptr;
};

// Two states joined by the triggers "Open" and "Close". Open moves x from 0 to 100 in one second,
// so the panel's x tells the time spent there: 0.25 s reads 25. Closed has no tracks and leaves
// the panel alone. Extra transitions go after the two built in.
AnimatorGraph OpenClose(std::vector<AnimTransition> extra = {}) {
    AnimatorGraph graph;
    graph.states = {
        {"Closed", {0.5f, false, {}}},
        {"Open",
         {1.0f,
          false,
          {Tween("Panel", AnimProperty::LocalPosition, {0, 0, 0, 0}, {100, 0, 0, 0}, 1.0f, Ease::Linear)}}}};
    graph.transitions = {{"Closed", "Open", {Trigger("Open")}}, {"Open", "Closed", {Trigger("Close")}}};
    graph.transitions.insert(graph.transitions.end(), extra.begin(), extra.end());
    return graph;
}

} // namespace

TEST_F(AnimatorFixture, TriggerIsConsumedByTheTransitionItFires) {
    Play(OpenClose());
    engine.Frame(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Closed");

    animator->SetTrigger("Open");
    engine.Frame(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_FALSE(animator->IsTriggerSet("Open"));
    // The entering frame's 0.25 s already count in Open: 100 * 0.25 = 25.
    EXPECT_NEAR(PanelX(), 25.0f, 1e-4f);
    engine.Frame(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_NEAR(PanelX(), 50.0f, 1e-4f);
}

TEST_F(AnimatorFixture, RepeatedTriggerInItsStateWaitsForATransitionThatTakesIt) {
    Play(OpenClose());
    animator->SetTrigger("Open");
    engine.Frame(0.25f); // enters Closed
    engine.Frame(0.25f); // Open, 0.25 s in
    animator->SetTrigger("Open");
    engine.Frame(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_NEAR(PanelX(), 50.0f, 1e-4f) << "the state did not restart";
    EXPECT_TRUE(animator->IsTriggerSet("Open")) << "no transition from Open takes the trigger";

    animator->SetTrigger("Close");
    // One transition a frame: Close is taken now, and the Open trigger has to wait for the next
    // frame although Closed accepts it.
    engine.Frame(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Closed");
    engine.Frame(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Open") << "the waiting trigger fires once a transition takes it";
    EXPECT_FALSE(animator->IsTriggerSet("Open"));
}

TEST_F(AnimatorFixture, SelfTransitionRestartsOrOnlyConsumes) {
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restart" : "consume only");
        // Both passes begin in Closed, as a new graph starts over. The last flag is the case under
        // test: x stands at 50 after 0.5 s, then a restart leaves 0.25 s and x = 25, while without
        // one the time runs on to 0.75 s and x = 75.
        Play(OpenClose({{"Open", "Open", {Trigger("Open")}, false, restart}}));
        animator->SetTrigger("Open");
        engine.Frame(0.25f);
        engine.Frame(0.5f); // Open, 0.5 s in
        animator->SetTrigger("Open");
        engine.Frame(0.25f);
        EXPECT_FALSE(animator->IsTriggerSet("Open"));
        EXPECT_NEAR(PanelX(), restart ? 25.0f : 75.0f, 1e-4f);
    }
}

TEST_F(AnimatorFixture, BoolHoldsItsStateUntilItChanges) {
    AnimatorGraph graph;
    graph.states = {{"Idle", Slide(0, 0, 1)}, {"Happy", Slide(0, 10, 1)}};
    // From any state: it must not re-enter Happy every frame while the bool stays true.
    graph.transitions = {{"", "Happy", {IfBool("Happy")}}, {"Happy", "Idle", {IfBool("Happy", false)}}};
    Play(graph);
    engine.Frame(0.1f);
    animator->SetBool("Happy", true);
    for (int i = 0; i < 3; ++i) {
        engine.Frame(0.2f);
    }
    EXPECT_EQ(animator->CurrentState(), "Happy");
    // Three frames of 0.2 s, the entering one included; entering again on each frame would leave
    // it at 0.2.
    EXPECT_NEAR(animator->StateTime(), 0.6f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("Happy")) << "a transition does not clear a bool";
    animator->SetBool("Happy", false);
    engine.Frame(0.2f);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorFixture, ClipEndMovesOnAndTracksSetColourAndActivity) {
    AnimatorGraph graph;
    AnimClip flash{0.5f,
                   false,
                   {Tween("Panel", AnimProperty::Colour, {0, 0, 0, 1}, {1, 0, 0, 1}, 0.5f, Ease::Linear),
                    Hold("Panel", AnimProperty::Active, {1, 0, 0, 0})}};
    AnimClip hidden{1.0f, false, {Hold("Panel", AnimProperty::Active, {0, 0, 0, 0})}};
    graph.states = {{"Flash", flash}, {"Hidden", hidden}};
    // No condition, only the flag that waits for the clip's end. Flash reaches its 0.5 s on the
    // second frame, and the third moves on.
    graph.transitions = {{"Flash", "Hidden", {}, true}};
    Play(graph);
    engine.Frame(0.25f);
    EXPECT_NEAR(label->TextColour().r, 0.5f, 1e-4f);
    engine.Frame(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Flash") << "the clip has just reached its end";
    EXPECT_TRUE(panel->ActiveSelf());
    engine.Frame(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(AnimatorFixture, SwitchedOffItMovesNothingButKeepsParameters) {
    Play(OpenClose());
    animator->SetTrigger("Open");
    engine.Frame(0.25f);
    engine.Frame(0.25f);
    const float x = PanelX();
    // Close is set while the animator is off, so the next frame shows the parameter stored but not
    // acted on; the first frame after switching on takes it.
    animator->SetEnabled(false);
    animator->SetTrigger("Close");
    engine.Frame(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_EQ(PanelX(), x);
    EXPECT_TRUE(animator->IsTriggerSet("Close"));
    animator->SetEnabled(true);
    engine.Frame(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Closed");
}

// A held rotation is set again only when something changed it: a turn by other code between two
// frames is undone by the next, and the clip's own turn shows as it plays.
TEST_F(AnimatorFixture, HeldRotationComesBackAfterOtherCodeTurnsThePanel) {
    AnimatorGraph graph;
    graph.states = {
        {"Turn",
         {1.0f,
          false,
          {Tween("Panel", AnimProperty::LocalRotation, {0, 0, 0, 0}, {0, 90, 0, 0}, 0.5f, Ease::Linear)}}}};
    Play(std::move(graph));
    auto yaw = [this] { return panel->LocalEulerAngles().y; };
    engine.Frame(0.25f);
    EXPECT_NEAR(yaw(), 45.0f, 1e-3f);
    // Now 0.75 s in, past the tween's 0.5 s but inside the clip's 1 s. The two frames that follow
    // end at 0.95 s, so the clip's end plays no part.
    engine.Frame(0.5f);
    EXPECT_NEAR(yaw(), 90.0f, 1e-3f); // held from here on
    engine.Frame(0.1f);
    panel->SetLocalEulerAngles({0, 10, 0});
    engine.Frame(0.1f);
    EXPECT_NEAR(yaw(), 90.0f, 1e-3f);
}
