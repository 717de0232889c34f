#include "MatchWorld.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "scenes/GameScenes.h"
#include "ui/QuestionViewer.h"

#include <gtest/gtest.h>

namespace {

struct ReplayCase {
    const char* name;
    const char* script;
    const char* playerName;
    const char* playerFlag;
};

class NameReplayTest : public ::testing::TestWithParam<ReplayCase> {};

// The real "Name" scene driven by a script through the platform events, as a player would; the
// result is read back from the save file by a second engine, as the next launch would.
TEST_P(NameReplayTest, TypesSwipesAndConfirms) {
    test_support::TempFolder data;
    {
        engine::EngineConfig config;
        config.seed = 3;
        config.dataFolder = data.Path();
        config.echoLog = false;
        engine::Engine engine(config);
        const auto parsed = engine::ParseInputScript(GetParam().script, "replay.txt");
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        auto& script = engine.AddInputSource(std::make_unique<engine::InputScript>(parsed.actions));
        RegisterGameScenes(engine);
        ASSERT_TRUE(engine.LoadSceneNow("Name"));
        engine.RunFrames(300, 1.0f / 60.0f);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(engine.ActiveScene().Name(), "LevelIce") << "the counter went from 0 to 1";
    }
    engine::EngineConfig config;
    config.dataFolder = data.Path();
    config.echoLog = false;
    engine::Engine next(config);
    EXPECT_EQ(next.Preferences().GetString("PlayerName"), GetParam().playerName);
    EXPECT_EQ(next.Preferences().GetString("PlayerFlag"), GetParam().playerFlag);
    EXPECT_EQ(next.Preferences().GetInt("CurrentLevel"), 1);
}

// Window points, origin top left: the name field's centre is at (270, 615), the flags' row at
// y 330, the button at (270, 750).
INSTANTIATE_TEST_SUITE_P(
    NameScene, NameReplayTest,
    ::testing::Values(
        ReplayCase{"MouseSwipeAndButton",
                   "0.3 tap 270 615\n0.5 text Zoë\n0.8 drag 400 330 300 330 0.2\n3.0 tap 270 750\n", "Zoë",
                   "GERMAN"},
        ReplayCase{"FingerSwipesBackAndForth",
                   "0.2 finger-tap 270 615\n0.4 text Kai\n0.6 finger-drag 400 330 200 330 0.2\n"
                   "2.0 finger-drag 400 330 200 330 0.2\n3.4 finger-drag 100 330 300 330 0.2\n"
                   "4.6 finger-tap 270 750\n",
                   "Kai", "GERMAN"},
        ReplayCase{"ArrowKeysAndEnter",
                   "0.3 tap 270 615\n0.5 text Ana\n0.5 key Backspace\n0.6 text na\n0.8 key Right\n"
                   "2.0 key Right\n3.2 key Return\n",
                   "Anna", "ITALY"},
        // Enter with a two-letter name is refused; a tap on the field and a third letter then go
        // through.
        ReplayCase{
            "ShortNameFirst",
            "0.3 tap 270 615\n0.5 text Al\n0.8 key Return\n0.9 tap 270 615\n1.0 text i\n1.2 key Return\n",
            "Ali", "FRANCE"},
        // No pointer at all: the field has the focus on arrival, an arrow picks the flag and
        // Return confirms; or Tab goes on from the field to "Play!" and Space presses it.
        ReplayCase{"KeyboardOnly", "0.3 text Kai\n0.5 key Right\n2.0 key Return\n", "Kai", "GERMAN"},
        ReplayCase{"TabToPlayAndSpace", "0.3 text Kai\n0.6 key Tab\n0.8 key Space\n", "Kai", "FRANCE"},
        // The refused Enter keeps the field focused: the next letter lands without a tap.
        ReplayCase{"ShortNameKeepsTheFocus",
                   "0.3 tap 270 615\n0.5 text Al\n0.8 key Return\n1.0 text i\n1.2 key Return\n", "Ali",
                   "FRANCE"}),
    [](const auto& param) { return std::string(param.param.name); });

// What the player sees of the name rule, the placeholder and the debugging log as they type.
TEST(NameScene, TheRuleShowsWhileTheNameIsTooShortAndTheLogOnlyWhenAsked) {
    for (const bool showLog : {false, true}) {
        SCOPED_TRACE(showLog);
        test_support::TempFolder data;
        engine::EngineConfig config;
        config.dataFolder = data.Path();
        config.echoLog = false;
        engine::Engine engine(config);
        const auto parsed =
            engine::ParseInputScript("0.2 tap 270 615\n0.4 text Ab\n0.6 text i\n", "typing.txt");
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        engine.AddInputSource(std::make_unique<engine::InputScript>(parsed.actions));
        RegisterGameScenes(engine, {.showDebugLog = showLog, .daily = std::nullopt});
        ASSERT_TRUE(engine.LoadSceneNow("Name"));
        engine::Scene& scene = engine.ActiveScene();
        engine::SceneObject* rule = scene.FindOrNull("NameRule");
        engine::SceneObject* placeholder = scene.FindOrNull("Placeholder");
        ASSERT_NE(rule, nullptr);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(scene.FindOrNull("Log") != nullptr, showLog);

        engine.RunFrames(6, 1.0f / 60.0f); // 0.1 s: nothing typed, the field focused on arrival
        EXPECT_TRUE(rule->ActiveSelf());
        EXPECT_FALSE(placeholder->ActiveSelf()) << "the caret must not sit on the placeholder";
        engine.RunFrames(12, 1.0f / 60.0f); // 0.3 s: the field is being edited, still empty
        EXPECT_TRUE(rule->ActiveSelf());
        EXPECT_FALSE(placeholder->ActiveSelf()) << "the caret must not sit on the placeholder";
        engine.RunFrames(12, 1.0f / 60.0f); // 0.5 s: "Ab"
        EXPECT_TRUE(rule->ActiveSelf());
        engine.RunFrames(12, 1.0f / 60.0f); // 0.7 s: "Abi"
        EXPECT_FALSE(rule->ActiveSelf());
    }
}

// A paste longer than the field says why it was cut, under the field, for a moment.
TEST(NameScene, ALongPasteIsCutWithAWord) {
    test_support::TempFolder data;
    engine::EngineConfig config;
    config.dataFolder = data.Path();
    config.echoLog = false;
    engine::Engine engine(config);
    const auto parsed = engine::ParseInputScript("0.2 text Alexandra Konstantinopoulou\n", "paste.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    engine.AddInputSource(std::make_unique<engine::InputScript>(parsed.actions));
    RegisterGameScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Name"));
    engine::SceneObject* rule = engine.ActiveScene().FindOrNull("NameRule");
    ASSERT_NE(rule, nullptr);
    engine.RunFrames(24, 1.0f / 60.0f); // 0.4 s
    EXPECT_EQ(engine.ActiveScene().FindComponent<engine::InputField>()->Text(), "Alexandra Konsta");
    EXPECT_TRUE(rule->ActiveSelf()) << "the name is long enough, but the cut is told";
    EXPECT_EQ(rule->GetComponent<engine::TextLabel>()->Text(), "Names keep 16 characters at most");
    engine.RunFrames(180, 1.0f / 60.0f); // 3.4 s
    EXPECT_FALSE(rule->ActiveSelf()) << "said for a moment, then gone";
}

// "Play!" sits between where the first level's answers 1 and 2 slide in: the second tap of a
// double-tap, or a press held from the name screen into the level, must answer nothing; a tap once
// the answers rest still does.
struct StrayTapCase {
    const char* name;
    const char* secondTap;
    bool answered = false;
};

class StrayTapTest : public ::testing::TestWithParam<StrayTapCase> {};

TEST_P(StrayTapTest, AnswersNoQuestionThePlayerHasNotSeen) {
    test_support::TempFolder data;
    test_support::TempFolder assets;
    test_support::WriteQuestionBank(assets.Path());
    engine::EngineConfig config;
    config.seed = 3;
    config.dataFolder = data.Path();
    config.assetsFolder = assets.Path();
    config.echoLog = false;
    engine::Engine engine(config);
    const std::string text =
        std::string("0.2 tap 270 615\n0.3 text Zoe\n1.0 tap 270 750\n") + GetParam().secondTap;
    const auto parsed = engine::ParseInputScript(text, "double-tap.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    engine.AddInputSource(std::make_unique<engine::InputScript>(parsed.actions));
    RegisterGameScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Name"));
    engine.RunFrames(150, 1.0f / 60.0f); // 2.5 s: the level is open and its panel rests
    ASSERT_EQ(engine.ActiveScene().Name(), "LevelIce");
    const auto viewers = engine.ActiveScene().FindComponents<QuestionViewer>();
    ASSERT_EQ(viewers.size(), 1u);
    ASSERT_NE(viewers.front()->_questionObject, nullptr) << "the first question is on show";
    ASSERT_TRUE(viewers.front()->IsPlayerTurn());
    EXPECT_EQ(viewers.front()->HasAnswered(), GetParam().answered);
}

INSTANTIATE_TEST_SUITE_P(NameScene, StrayTapTest,
                         ::testing::Values(StrayTapCase{"SecondTapAfter0_2s", "1.2 tap 270 750\n"},
                                           StrayTapCase{"SecondTapAfter0_3s", "1.3 tap 270 750\n"},
                                           StrayTapCase{"SecondTapAfter0_4s", "1.4 tap 270 750\n"},
                                           StrayTapCase{"SecondTapAfter0_5s", "1.5 tap 270 750\n"},
                                           StrayTapCase{"FingerAfter0_35s", "1.35 finger-tap 270 750\n"},
                                           StrayTapCase{"PressHeldIntoTheLevel",
                                                        "1.05 drag 270 750 270 745 0.6\n"},
                                           // Once the panel rests, the same tap on answer 2 counts.
                                           StrayTapCase{"TapOnTheRestingPanel", "2.0 tap 270 790\n", true}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
