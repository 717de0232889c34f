/*
 * Checks when delayed calls and routines run, counted in frames, and what a pause holds back. The
 * Timed component writes an entry with the current frame number for each call or routine step, and
 * the tests compare those entries with frames worked out from step and delay. The frame counter is
 * 0 until the first Frame call, so work done during setup is marked @0. It goes on counting during
 * a pause, while game time stands still.
 */
#include "JournalBackends.h"
#include "TestEngine.h"
#include "engine/audio/AudioRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Writes what happens to it into a journal owned by the test. It holds only a reference, so the
// journal has to be declared before the engine and is then destroyed after it.
class Timed : public engine::Component {
public:
    explicit Timed(Journal& journal) : _journal(journal) {}

    void ScheduleFire(float seconds) { INVOKE(Fire, seconds); }
    void ScheduleChain() { INVOKE(Chain, 0.0f); }
    void BeginCounting() { StartRoutine(CountFrames()); }
    void BeginWaiting(float seconds) { StartRoutine(WaitThenMark(seconds)); }

    void Fire() { _journal.push_back("fire@" + std::to_string(GetEngine().Time().frame)); }
    void Chain() {
        _journal.push_back("chain@" + std::to_string(GetEngine().Time().frame));
        // Scheduled from inside a running delayed call. Even with no delay it must wait for the
        // next frame; running it in the same pass would let a call that schedules itself loop
        // forever.
        INVOKE(Fire, 0.0f);
    }

protected:
    void OnFrame() override { _journal.push_back("frame"); }

private:
    // Started at frame f, it writes at f, f+1 and f+2, then needs one more resume at f+3 to leave
    // the loop and end. As a member coroutine it uses this after each await, so it must not be
    // resumed once the component is gone.
    engine::Routine CountFrames() {
        for (int i = 0; i < 3; ++i) {
            _journal.push_back("routine" + std::to_string(i) + "@" +
                               std::to_string(GetEngine().Time().frame));
            co_await engine::NextFrame{};
        }
    }
    engine::Routine WaitThenMark(float seconds) {
        co_await engine::WaitSeconds{seconds};
        _journal.push_back("waited@" + std::to_string(GetEngine().Time().frame));
    }

    Journal& _journal;
};

std::vector<std::string> Only(const Journal& journal, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : journal) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that does not scan the rest of the entry.
        if (entry.rfind(prefix, 0) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

} // namespace

// Both sides of the boundary, at two frame steps.
TEST(DelayedCalls, FireInFirstFrameAtOrPastTheDelay) {
    struct Case {
        float step;
        float delay;
        std::string expected;
    };
    // With a step of 0.2, a delay of 0.9 is not reached at 0.8 and so fires at 1.0, in frame 5,
    // just as a delay of 1.0 does. No delay means the first frame, not the scheduling call itself.
    // Steps such as 0.05 and 1/60 are inexact in binary, and rounding must not move the call to a
    // neighbouring frame.
    const Case cases[] = {
        {0.05f, 1.0f, "fire@20"}, {0.2f, 1.0f, "fire@5"},          {0.2f, 0.9f, "fire@5"},
        {0.05f, 0.0f, "fire@1"},  {1.0f / 60.0f, 1.0f, "fire@60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " delay " << c.delay);
        Journal journal;
        auto engine = MakeTestEngine();
        auto& timed = engine->ActiveScene().CreateObject("t").AddComponent<Timed>(journal);
        timed.ScheduleFire(c.delay);
        engine->RunFrames(100, c.step);
        // Comparing the whole list also proves that the call fires once and does not repeat in the
        // remaining frames.
        EXPECT_EQ(Only(journal, "fire"), (std::vector<std::string>{c.expected}));
    }
}

TEST(DelayedCalls, CallScheduledByACallRunsNextFrame) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    auto& timed = engine->ActiveScene().CreateObject("t").AddComponent<Timed>(journal);
    timed.ScheduleChain();
    engine->RunFrames(3, 0.1f);
    EXPECT_EQ(Only(journal, "chain"), (std::vector<std::string>{"chain@1"}));
    EXPECT_EQ(Only(journal, "fire"), (std::vector<std::string>{"fire@2"}));
}

TEST(DelayedCalls, DieWithTheirComponent) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    engine::SceneObject& object = engine->ActiveScene().CreateObject("t");
    auto& timed = object.AddComponent<Timed>(journal);
    timed.ScheduleFire(0.5f);
    timed.BeginCounting();
    engine->Frame(0.1f);
    // At this point t is 0.1, the call is due at 0.5 and the routine's third step in frame 2. The
    // ten frames that follow pass both times, so anything left alive would write to the journal.
    engine->ActiveScene().DestroyImmediate(object);
    engine->RunFrames(10, 0.1f);
    EXPECT_TRUE(Only(journal, "fire").empty());
    EXPECT_EQ(Only(journal, "routine"), (std::vector<std::string>{"routine0@0", "routine1@1"}));
    EXPECT_EQ(engine->ActiveScene().PendingDelayedCalls(), 0u);
    EXPECT_EQ(engine->ActiveScene().RunningRoutines(), 0u);
}

TEST(Routines, RunAtOnceThenResumeOncePerFrame) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    auto& timed = engine->ActiveScene().CreateObject("t").AddComponent<Timed>(journal);
    timed.BeginCounting();
    // No frame has run yet: the first step happens inside StartRoutine.
    EXPECT_EQ(journal, (Journal{"routine0@0"}));
    engine->RunFrames(5, 0.1f);
    EXPECT_EQ(Only(journal, "routine"), (std::vector<std::string>{"routine0@0", "routine1@1", "routine2@2"}));
    EXPECT_EQ(engine->ActiveScene().RunningRoutines(), 0u);

    timed.BeginWaiting(0.3f);
    engine->RunFrames(5, 0.1f);
    // Started at frame 5 (t = 0.5): due at t = 0.8, frame 8.
    EXPECT_EQ(Only(journal, "waited"), (std::vector<std::string>{"waited@8"}));
}

// Everything counted in game time holds while paused - frame steps, a call due with no delay,
// a routine's wait, physics - and picks up where it stood; the menu's own steps and input go on.
TEST(Pause, GameTimeAndEverythingTimedInItStandStillWhileTheMenuGoesOn) {
    Journal game; // outlive the engine: destroyed steps still write to them
    Journal menu;
    Journal backends;
    auto engine = MakeTestEngine();
    engine->GetTrace().SetCapture(true);
    auto& audio =
        engine->SetAudio(std::make_unique<engine::AudioRecorder>(engine->GetResources(), engine->GetLog()));
    engine->AddInputSource(std::make_unique<journal_backends::JournalSource>(backends));
    engine->SetPhysics(std::make_unique<journal_backends::JournalPhysics>(backends));
    auto& timed = engine->ActiveScene().CreateObject("game").AddComponent<Timed>(game);
    engine::SceneObject& menuRoot = engine->ActiveScene().CreateObject("menu");
    menuRoot.SetRunsWhilePaused(true);
    // Only the parent is marked to run while paused; the item below it has to inherit that.
    engine->ActiveScene().CreateObject("item", &menuRoot).AddComponent<Timed>(menu);
    timed.ScheduleChain();     // its follow-up call, due with no delay, falls in the pause
    timed.BeginWaiting(0.15f); // due at 0.15 s

    // Frame 1 runs the chain call, which schedules Fire for the next frame of game time. The wait
    // has 0.05 s left when the pause begins.
    engine->Frame(0.1f);
    engine->SetGamePaused(true);
    engine->RunFrames(50, 0.1f);
    EXPECT_NEAR(engine->Time().time, 0.1, 1e-6);
    // The run time counts paused frames too: 0.1 + 50 * 0.1 = 5.1.
    EXPECT_NEAR(engine->Time().runTime, 5.1, 1e-5);
    EXPECT_EQ(engine->Time().deltaTime, 0.0f);
    EXPECT_EQ(Only(game, "frame").size(), 1u);
    EXPECT_TRUE(Only(game, "fire").empty());
    EXPECT_TRUE(Only(game, "waited").empty());
    EXPECT_EQ(Only(backends, "physics").size(), 1u);
    EXPECT_EQ(Only(menu, "frame").size(), 51u);
    EXPECT_EQ(Only(backends, "source").size(), 51u) << "input goes on while paused";
    EXPECT_TRUE(audio.Paused());

    engine->SetGamePaused(false);
    engine->Frame(0.1f);
    // One frame before the pause, 50 during it and this one make 52. Game time goes from 0.1 to
    // 0.2 here, which also passes the 0.15 s wait.
    EXPECT_EQ(Only(game, "fire"), (std::vector<std::string>{"fire@52"}));
    EXPECT_EQ(Only(game, "waited"), (std::vector<std::string>{"waited@52"}));
    EXPECT_EQ(Only(backends, "physics").size(), 2u);
    EXPECT_FALSE(audio.Paused());
    const auto paused = engine->GetTrace().Events("paused");
    const auto resumed = engine->GetTrace().Events("resumed");
    ASSERT_EQ(paused.size(), 1u);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(paused[0]["frame"], 1);
    EXPECT_EQ(resumed[0]["frame"], 51);
    EXPECT_EQ(paused[0]["t"], resumed[0]["t"]) << "game time moved during the pause";
}

TEST(Pause, AskedDuringAFrameItStartsWithTheNextAndALoadedSceneRunsAgain) {
    Journal game;
    auto engine = MakeTestEngine();
    engine->Scenes().Register(
        "Next", [&game](engine::Scene& scene) { scene.CreateObject("game").AddComponent<Timed>(game); });
    class Pauser : public engine::Component {
    protected:
        void OnFrame() override { GetEngine().SetGamePaused(true); }
    };
    // Created before the game object, so that the pause is asked for while that object still has
    // its step of the frame to come.
    engine->ActiveScene().CreateObject("pauser").AddComponent<Pauser>();
    engine->ActiveScene().CreateObject("game").AddComponent<Timed>(game);
    engine->Frame(0.1f);
    EXPECT_EQ(game.size(), 1u) << "the rest of the frame that paused runs as usual";
    engine->RunFrames(3, 0.1f);
    EXPECT_EQ(game.size(), 1u);
    ASSERT_TRUE(engine->LoadSceneNow("Next"));
    // Loading a scene lifts the pause. The old scene's Pauser is gone with it, so nothing asks for
    // a new one.
    EXPECT_FALSE(engine->GamePaused());
    engine->Frame(0.1f);
    EXPECT_EQ(game.size(), 2u);
    // Game time carries on across the load and leaves out the three paused frames: 0.1 + 0.1.
    EXPECT_NEAR(engine->Time().time, 0.2, 1e-6);
}
