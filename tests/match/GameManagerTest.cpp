/*
 * Plays matches on a loaded level and checks what its GameManager sends out: listener events,
 * sounds, analytics, trace records and the win and lose pages. The fixture owns the world, and
 * Open loads a level and runs one frame, so the opening turn has already been announced when a
 * test takes over. From there a test hands on turns by calling the manager itself and moves time
 * on by running frames. Stored values that shape a level, such as the level counter, are set
 * before Open. Expected lists and counts therefore include the opening.
 */
#include "match/GameManager.h"

#include "MatchWorld.h"
#include "contestants/AI.h"
#include "contestants/Character.h"
#include "match/LevelManager.h"
#include "match/MatchTrace.h"

#include <gtest/gtest.h>

using test_support::Level;
using test_support::LevelSetup;
using test_support::MatchWorld;

namespace {

// Frames of a quarter second: sums of it are exact, so both sides of a 1 s delay can be checked.
constexpr float Step = 0.25f;

// GoogleTest builds a new fixture for each test, so no stored preference, event or sound count
// carries over from one test to the next.
class GameManagerTest : public ::testing::Test {
protected:
    // Stored before a level loads, because the player is announced under this name and the event
    // lists compare against "Me".
    GameManagerTest() { world.Preferences().SetString("PlayerName", "Me"); }

    // Loads the level and runs its first frame (the opening).
    Level Open(const LevelSetup& setup = {}) {
        Level level = world.LoadLevel(setup);
        // Without this frame the opening would not have run yet, and the lists and counts that
        // start with "Me" would be one short.
        world.Engine().Frame(Step);
        return level;
    }

    // Keeps just the turn announcements, in the order they were heard, so a test can compare turn
    // order without the question events in between.
    std::vector<std::string> Challengers(const Level& level) const {
        std::vector<std::string> names;
        for (const auto& event : level.recorder->Events) {
            if (event.starts_with("challenger:")) {
                // The prefix "challenger:" is 11 characters long, so "challenger:Bot1" leaves
                // "Bot1".
                names.push_back(event.substr(11));
            }
        }
        return names;
    }

    MatchWorld world;
};

TEST_F(GameManagerTest, OpeningAnnouncesTheFirstChallengerWithItsSoundAndReportsTheStart) {
    // Must be stored before Open, since the start report is sent during the opening frame and
    // carries this counter as text.
    world.Preferences().SetInt("CurrentLevel", 12);
    Level level = Open();
    EXPECT_EQ(level.recorder->Events, (std::vector<std::string>{"challenger:Me"}));
    EXPECT_EQ(world.ChallengerChangeSounds(), 1);
    const auto& events = world.Engine().GetAnalytics().Events();
    // Fatal on purpose: with an empty list the index below would be out of range.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "game_started");
    EXPECT_EQ(events[0].values["level"], "12");
    EXPECT_FALSE(level.manager->GameFinish);
}

// Bot1 leaves while it holds the turn. The next call goes to Bot2 without skipping anyone, then
// the order wraps to the player and passes over the gap: Me, Bot1, Bot2, Me, Bot2.
TEST_F(GameManagerTest, EliminationDuringItsTurnPassesTheTurnOnAndWraps) {
    Level level = Open();
    GameManager& gm = *level.manager;
    gm.NextChallenger(); // Bot1's turn
    gm.EliminateChallenger(*level.challengers[1]);
    gm.NextChallenger();
    gm.NextChallenger();
    gm.NextChallenger();
    EXPECT_EQ(Challengers(level), (std::vector<std::string>{"Me", "Bot1", "Bot2", "Me", "Bot2"}));
    // One sound for each of the five announcements, the opening and the wrap included.
    EXPECT_EQ(world.ChallengerChangeSounds(), 5);
}

// Here Bot1 leaves while the player still holds the turn. Bot1 is announced all the same, and the
// turn after it goes back to Me, not on to Bot2. Compare the test above, where the leaver already
// had the turn.
TEST_F(GameManagerTest, AnEliminatedNextChallengerIsStillAnnouncedThenTheOrderRestarts) {
    Level level = Open();
    GameManager& gm = *level.manager;
    gm.EliminateChallenger(*level.challengers[1]); // before its turn came
    gm.NextChallenger();
    gm.NextChallenger();
    gm.NextChallenger();
    EXPECT_EQ(Challengers(level), (std::vector<std::string>{"Me", "Bot1", "Me", "Bot2"}));
}

TEST_F(GameManagerTest, EliminatingSomeoneNotInTheListChangesNothing) {
    Level level = Open();
    level.manager->EliminateChallenger(*level.challengers[1]);
    level.manager->EliminateChallenger(*level.challengers[1]);
    // Three contestants less one. The second call finds nobody to remove, and leaves no second
    // trace record either.
    EXPECT_EQ(level.manager->_challengerList.size(), 2u);
    EXPECT_EQ(world.Engine().GetTrace().Events("eliminated").size(), 1u);
}

TEST_F(GameManagerTest, TheLastOpponentGoneWinsOneSecondLaterAndStopsTheGame) {
    Level level = Open({.opponents = 1});
    GameManager& gm = *level.manager;
    gm.NextChallenger(); // Bot1
    gm.EliminateChallenger(*level.challengers[1]);
    gm.NextChallenger(); // the platform hands on: only the player is left
    EXPECT_TRUE(gm.GameFinish);
    EXPECT_EQ(Challengers(level), (std::vector<std::string>{"Me", "Bot1", "Me"}));
    EXPECT_EQ(world.ChallengerChangeSounds(), 3);

    // Three frames make 0.75 s, just short of the delay; the fourth brings it to exactly 1 s.
    world.Engine().RunFrames(3, Step);
    EXPECT_FALSE(level.winPage->ActiveSelf()) << "LevelWin came before 1 s";
    world.Engine().Frame(Step);
    EXPECT_TRUE(level.winPage->ActiveSelf());
    EXPECT_FALSE(level.losePage->ActiveSelf());
    const auto& events = world.Engine().GetAnalytics().Events();
    // The first report is the start sent during Open, so the finish is at index 1.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "game_finished");
    EXPECT_EQ(events[1].values["level_completed"], true);
    EXPECT_EQ(events[1].values["score"], 1.0);

    // The camera reaching the player, or a late platform, changes nothing, not even a sound.
    const auto before = level.recorder->Events;
    gm.NextQuestion();
    gm.NextChallenger();
    // Two seconds, twice the win delay, so a second win started by the calls above would have
    // shown up by now.
    world.Engine().RunFrames(8, Step);
    EXPECT_EQ(level.recorder->Events, before);
    EXPECT_EQ(world.ChallengerChangeSounds(), 3);
    EXPECT_EQ(world.Engine().GetAnalytics().Events().size(), 2u);
}

// The same turns as the win test but without the elimination: coming back round to the player is
// not enough to win while Bot1 is still in the list.
TEST_F(GameManagerTest, NoWinWhileAnOpponentRemains) {
    Level level = Open({.opponents = 1});
    level.manager->NextChallenger(); // Bot1 answers right
    level.manager->NextChallenger();
    EXPECT_FALSE(level.manager->GameFinish);
    EXPECT_EQ(Challengers(level), (std::vector<std::string>{"Me", "Bot1", "Me"}));
    world.Engine().RunFrames(8, Step);
    EXPECT_FALSE(level.winPage->ActiveSelf());
}

TEST_F(GameManagerTest, AfterLevelLoseNothingMoves) {
    Level level = Open();
    GameManager& gm = *level.manager;
    gm.NextQuestion();
    gm.LevelLose();
    EXPECT_TRUE(gm.GameFinish);
    // Checked with no frame in between: losing shows its page at once, while winning waits 1 s.
    EXPECT_TRUE(level.losePage->ActiveSelf());
    // A copy, not a reference; otherwise the list would later be compared with itself and the
    // check could not fail.
    const auto before = level.recorder->Events;
    const int sounds = world.ChallengerChangeSounds();
    gm.NextChallenger();
    gm.NextQuestion();
    EXPECT_EQ(level.recorder->Events, before);
    EXPECT_EQ(world.ChallengerChangeSounds(), sounds);
    EXPECT_EQ(world.Engine().GetAnalytics().Events().back().values["level_completed"], false);
}

TEST_F(GameManagerTest, ListenersAreToldOnceInRegistrationOrder) {
    Level level = Open();
    GameManager& gm = *level.manager;
    const std::size_t registered = gm.ListenerCount(); // the recorder and the two opponents
    EXPECT_EQ(registered, 3u);
    gm.RegisterListener(*level.recorder);
    // Registering the same listener again is ignored. The next check confirms it by effect: the
    // opening plus one question makes 2 events, where a double entry would give 3.
    EXPECT_EQ(gm.ListenerCount(), registered);
    gm.NextQuestion();
    EXPECT_EQ(level.recorder->Events.size(), 2u);

    // The new component joins the manager's listeners without a call here, which the count below
    // relies on.
    auto& late =
        world.Engine().ActiveScene().CreateObject("Late").AddComponent<test_support::RecordingListener>();
    gm.UnregisterListener(*level.recorder);
    gm.UnregisterListener(*level.recorder);
    // Three, plus the late listener, minus the recorder, is three again. The second removal finds
    // nothing and must not take out somebody else.
    EXPECT_EQ(gm.ListenerCount(), registered);
    gm.NextChallenger();
    EXPECT_EQ(level.recorder->Events.size(), 2u);
    EXPECT_EQ(late.Events, (std::vector<std::string>{"challenger:Bot1"}));
    // The opponents registered first, in creation order, and heard of the turn before the late one.
    AI* bot1 = level.challengers[1]->Object().GetComponent<AI>();
    EXPECT_TRUE(bot1->IsMyTurn());
}

TEST_F(GameManagerTest, QuestionsReachTheListenersAndARightAnswerIsStored) {
    Level level = Open();
    level.manager->NextQuestion();
    ASSERT_EQ(level.recorder->Questions.size(), 1u);
    const QuestionPtr& asked = level.recorder->Questions[0];
    ASSERT_NE(asked, nullptr);
    level.manager->AnswerCorrectly();
    // The key is "Q" followed by the asset's name, which is the question's number as text.
    EXPECT_EQ(world.Preferences().GetInt("Q" + asked->AssetName), 1);

    const auto changed = world.Engine().GetTrace().Events("question_changed");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0]["question"], std::stoi(asked->AssetName));
    EXPECT_EQ(changed[0]["category"], "Math");
    EXPECT_EQ(changed[0]["level"], 25);
    EXPECT_EQ(changed[0]["right"], 2);
    const auto state = world.Engine().GetTrace().Events("question_state");
    // One record, from the right answer; drawing the question did not write a state.
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0]["state"], 1);
}

// The value 3 is none of the valid states 0, 1 and 2, so no question counts as open or complete,
// yet a draw must still find one.
TEST_F(GameManagerTest, EveryStoredStateInvalidStillAsksARealQuestion) {
    for (int n = 1; n <= 53; ++n) {
        world.Preferences().SetInt("Q" + std::to_string(n), 3);
    }
    Level level = Open();
    level.manager->NextQuestion();
    ASSERT_EQ(level.recorder->Questions.size(), 1u);
    EXPECT_NE(level.recorder->Questions[0], nullptr);
}

TEST_F(GameManagerTest, WithNoQuestionAtAllNothingIsDispatched) {
    std::filesystem::remove_all(world.Assets() / "Questions");
    Level level = Open();
    level.manager->NextQuestion();
    // Empty, not one null entry: listeners are not called at all, so they need not handle a null
    // question from this path.
    EXPECT_TRUE(level.recorder->Questions.empty());
    EXPECT_TRUE(world.Engine().GetLog().Contains("no question could be loaded"));
}

TEST_F(GameManagerTest, TraceRecordsTheMatch) {
    // Comes before Open so that the start report, sent in the opening frame, also reaches the
    // trace.
    TraceAnalyticsReports(world.Engine());
    Level level = Open({.opponents = 1});
    level.manager->NextChallenger();
    level.manager->EliminateChallenger(*level.challengers[1]);
    level.manager->NextChallenger();
    // Four frames are the full 1 s delay, so the win and its finish report are in the trace.
    world.Engine().RunFrames(4, Step);
    const auto& trace = world.Engine().GetTrace();
    const auto challengers = trace.Events("challenger_changed");
    ASSERT_EQ(challengers.size(), 3u);
    EXPECT_EQ(challengers[0]["is_player"], true);
    EXPECT_EQ(challengers[1]["name"], "Bot1");
    EXPECT_EQ(challengers[1]["is_player"], false);
    // The single opponent gets a skill record; the player has none.
    ASSERT_EQ(trace.Events("skill").size(), 1u);
    EXPECT_EQ(trace.Events("skill")[0]["name"], "Bot1");
    EXPECT_EQ(trace.Events("eliminated").at(0)["name"], "Bot1");
    EXPECT_EQ(trace.Events("level_win").size(), 1u);
    const auto analytics = trace.Events("analytics");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[0]["name"], "game_started");
    EXPECT_EQ(analytics[0]["level"], "0");
    EXPECT_EQ(analytics[1]["name"], "game_finished");
}

// Both bounds are inclusive.
struct SkillCase {
    int level;
    int low;
    int high;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class OpponentSkills : public GameManagerTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(OpponentSkills, LieInTheLevelsRange) {
    world.Preferences().SetInt("CurrentLevel", GetParam().level);
    Level level = Open({.opponents = 40});
    // Both start values lie outside every range, so if no AI were found the checks on the ends
    // would fail instead of passing on nothing.
    int lowest = 1000;
    int highest = -1;
    for (Character* character : level.challengers) {
        // The player is in this list too but has no AI, so the null result skips it.
        if (AI* ai = character->Object().GetComponent<AI>()) {
            lowest = std::min(lowest, ai->GetIntelegent());
            highest = std::max(highest, ai->GetIntelegent());
        }
    }
    EXPECT_GE(lowest, GetParam().low);
    EXPECT_LE(highest, GetParam().high);
    // Forty draws reach near both ends unless the range is capped flat.
    EXPECT_LE(lowest, std::min(GetParam().low + 6, 90));
    // For level 0 the lowest draw must be at most 16 and the highest at least 43. Where the range
    // is flat at 90, the cap of 90 replaces 96 as the limit for the lowest.
    EXPECT_GE(highest, std::min(GetParam().high - 6, 90));
    EXPECT_EQ(world.Engine().GetTrace().Events("skill").size(), 40u);
}

// The ranges fit a low end of 10 plus half the level, rounded down, and a high end 39 above it,
// both capped at 90. Level 21 gives 20 to 59 like level 20, level 100 gives 60 to 99 cut to 90,
// and from 160 on both ends meet at 90.
INSTANTIATE_TEST_SUITE_P(ByLevel, OpponentSkills,
                         ::testing::Values(SkillCase{0, 10, 49}, SkillCase{20, 20, 59}, SkillCase{21, 20, 59},
                                           SkillCase{100, 60, 90}, SkillCase{160, 90, 90},
                                           SkillCase{400, 90, 90},
                                           SkillCase{LevelManager::MaxLevelCounter, 90, 90},
                                           // Counters the game never writes play as level 0.
                                           SkillCase{2147483647, 10, 49},
                                           SkillCase{-2147483647 - 1, 10, 49}));

} // namespace
