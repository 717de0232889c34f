/*
 * Follows one computer opponent through its turn and checks its decision, the bubble that shows
 * the answer, its pose, its timing and what it tells the game manager. The fixture loads a level
 * and keeps Bot1 in bot and ai. A turn is given either by calling the AI's two announcements
 * directly or by moving the game manager on, which the tests do when they look at recorded events
 * or completed questions. After that, frames drive the turn through thinking, then reacting, and
 * then on to the next challenger or to a fall.
 */
#include "contestants/AI.h"

#include "MatchWorld.h"
#include "contestants/Character.h"
#include "contestants/FlagManager.h"
#include "match/GameManager.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using test_support::Level;
using test_support::MatchWorld;

namespace {

// The three texts differ, so the label shows which answer was picked; right is the number of the
// correct one, counted from 1.
std::shared_ptr<MathQuestion> Math(QuestionLevel level, int right = 2) {
    auto q = std::make_shared<MathQuestion>();
    q->Level = level;
    q->RightAnswerNo = right;
    q->QuestionStr = "?";
    q->Answer1Str = "one";
    q->Answer2Str = "two";
    q->Answer3Str = "three";
    return q;
}

// The level is Trol, which a skill of 90 answers correctly each time, so the tests can rely on a
// right answer. The number isn't checked here, and one test passes 7 on purpose.
std::shared_ptr<ImageQuestion> Image(int right) {
    auto q = std::make_shared<ImageQuestion>();
    q->Level = QuestionLevel::Trol;
    q->RightAnswerNo = right;
    q->AnswerImage1 = {"A1"};
    q->AnswerImage2 = {"A2"};
    q->AnswerImage3 = {"A3"};
    return q;
}

// A level with two opponents after its opening (the player's turn); Bot1 is driven by hand.
class AITest : public ::testing::Test {
protected:
    AITest() {
        level = world.LoadLevel();
        // A frame of zero length runs the opening without using up any time.
        world.Engine().Frame(0.0f);
        bot = level.challengers[1];
        ai = bot->Object().GetComponent<AI>();
    }

    // Bot1's turn with this question, as the game manager announces them.
    void GiveTurn(QuestionPtr question) {
        ai->ChallengerChanged(*bot);
        ai->QuestionChanged(std::move(question));
    }
    // Bot1's turn through the game manager, with a question drawn from the bank (Easy, 2 right).
    void GiveTurnFromBank() {
        level.manager->NextChallenger();
        level.manager->NextQuestion();
    }
    engine::TextLabel& Text() const { return *ai->_answerText; }
    engine::PictureWidget& Picture() const { return *ai->_answerImage; }
    engine::Animator& Pose() const { return *bot->_animator; }

    MatchWorld world;
    Level level;
    Character* bot = nullptr;
    AI* ai = nullptr;
};

TEST_F(AITest, CreationGivesAJokeIdentityFromAllButTheLastFlag) {
    // The bubble is hidden until the opponent's first question.
    EXPECT_FALSE(ai->_canvasAnimator->Object().ActiveSelf());
    std::set<std::string> flags;
    // 30 levels of four opponents give 120 draws, so with an even draw a flag missing by chance is
    // next to impossible.
    for (int i = 0; i < 30; ++i) {
        Level more = world.LoadLevel({.opponents = 4});
        for (std::size_t k = 1; k < more.challengers.size(); ++k) {
            flags.insert(more.challengers[k]->CharacterFlag);
        }
    }
    EXPECT_EQ(flags, (std::set<std::string>{"FRANCE", "GERMAN", "ITALY", "UK"}));
}

struct Decision {
    int skill;
    QuestionLevel level;
    enum { Wrong, Even, Right } expect;
};

class AIDecisionTest : public AITest, public ::testing::WithParamInterface<Decision> {};

TEST_P(AIDecisionTest, SkillAgainstDifficulty) {
    const Decision d = GetParam();
    ai->SetIntelegent(d.skill);
    GiveTurn(Math(d.level));
    int rights = 0;
    constexpr int tries = 200;
    for (int i = 0; i < tries; ++i) {
        // Each call decides anew and also sets the pose and the bubble, so one turn can serve all
        // 200 tries.
        const bool right = ai->IsAnswerCorrect();
        rights += right ? 1 : 0;
        // The pose follows the decision.
        EXPECT_EQ(Pose().GetBool("Happy"), right);
        EXPECT_EQ(Pose().GetBool("Sad"), !right);
    }
    switch (d.expect) {
    case Decision::Wrong:
        EXPECT_EQ(rights, 0);
        break;
    case Decision::Right:
        EXPECT_EQ(rights, tries);
        break;
    case Decision::Even:
        // With 200 tries an even chance gives about 100 rights with a standard deviation near 7,
        // so the limits 50 and 150 are about seven deviations away.
        EXPECT_GT(rights, tries / 4);
        EXPECT_LT(rights, tries * 3 / 4);
        break;
    }
}

// Many rows sit on the edges of the bands. For Medium, 39 is always wrong, 40 and 59 are even and
// 60 is always right, so the even band includes its lower edge and excludes its upper one.
INSTANTIATE_TEST_SUITE_P(Table, AIDecisionTest,
                         ::testing::Values(Decision{30, QuestionLevel::Trol, Decision::Right},
                                           Decision{30, QuestionLevel::Easy, Decision::Even},
                                           Decision{30, QuestionLevel::Medium, Decision::Wrong},
                                           Decision{30, QuestionLevel::Hard, Decision::Wrong},
                                           Decision{30, QuestionLevel::Ultra, Decision::Wrong},
                                           Decision{90, QuestionLevel::Hard, Decision::Right},
                                           Decision{90, QuestionLevel::Ultra, Decision::Even},
                                           Decision{89, QuestionLevel::Ultra, Decision::Wrong},
                                           Decision{10, QuestionLevel::Trol, Decision::Even},
                                           Decision{14, QuestionLevel::Trol, Decision::Even},
                                           Decision{15, QuestionLevel::Trol, Decision::Right},
                                           Decision{39, QuestionLevel::Medium, Decision::Wrong},
                                           Decision{40, QuestionLevel::Medium, Decision::Even},
                                           Decision{59, QuestionLevel::Medium, Decision::Even},
                                           Decision{60, QuestionLevel::Medium, Decision::Right}),
                         [](const ::testing::TestParamInfo<Decision>& param) {
                             return "Skill" + std::to_string(param.param.skill) + "_" +
                                    std::string(QuestionLevelName(param.param.level));
                         });

TEST_F(AITest, AWrongAnswerShowsEitherWrongAnswerNeverTheRightOne) {
    ai->SetIntelegent(10);
    GiveTurn(Math(QuestionLevel::Ultra, 2));
    std::map<std::string, int> shown;
    for (int i = 0; i < 200; ++i) {
        ASSERT_FALSE(ai->IsAnswerCorrect());
        ++shown[Text().Text()];
    }
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_GT(shown["one"], 50);
    EXPECT_GT(shown["three"], 50);
    EXPECT_TRUE(Text().Enabled());
    EXPECT_FALSE(Picture().Enabled());
}

TEST_F(AITest, PictureAnswersShowInThePictureAndARightAnswerOutOfRangeWritesNothing) {
    ai->SetIntelegent(90);
    GiveTurn(Image(3));
    EXPECT_TRUE(ai->IsAnswerCorrect());
    EXPECT_EQ(Picture().GetPicture().path, "A3");
    EXPECT_TRUE(Picture().Enabled());
    EXPECT_FALSE(Text().Enabled());

    // No picture has number 7, so the decision is still right but A3 from the question before
    // remains.
    GiveTurn(Image(7));
    EXPECT_TRUE(ai->IsAnswerCorrect());
    EXPECT_EQ(Picture().GetPicture().path, "A3") << "the bubble keeps what it showed";
}

TEST_F(AITest, AnOpponentWhoseTurnItIsNotIgnoresTheQuestion) {
    Text().SetText("kept");
    level.manager->NextQuestion(); // the player's turn
    EXPECT_FALSE(ai->IsThinking());
    EXPECT_FALSE(ai->_canvasAnimator->IsTriggerSet("Open"));
    EXPECT_FALSE(ai->_canvasAnimator->Object().ActiveSelf());
    // 60 frames of 0.125 s make 7.5 s, longer than thinking and reaction together, so a turn
    // started by mistake would have changed the text.
    world.Engine().RunFrames(60, 0.125f);
    EXPECT_EQ(Text().Text(), "kept");
}

TEST_F(AITest, RightAnswerTimeLineAtFrameGranularity) {
    ai->SetIntelegent(90);
    GiveTurnFromBank();
    ASSERT_TRUE(ai->IsThinking());
    EXPECT_TRUE(ai->_canvasAnimator->IsTriggerSet("Open"));
    EXPECT_TRUE(ai->_canvasAnimator->Object().ActiveSelf());
    EXPECT_FALSE(Picture().Enabled());
    const auto& questions = level.manager->Questions();

    world.Engine().Frame(0.125f);
    EXPECT_EQ(Text().Text(), ".") << "the first frame shows a dot at once";
    world.Engine().RunFrames(23, 0.125f); // 3.0 s: not yet over
    EXPECT_TRUE(ai->IsThinking());
    EXPECT_TRUE(questions.ComplatedQuestions().empty());

    world.Engine().Frame(0.125f); // 3.125 s: the answer shows, and nothing else
    EXPECT_TRUE(ai->IsReacting());
    const auto& asked = dynamic_cast<const MathQuestion&>(*ai->CurrentQuestion());
    const std::string answer = Text().Text();
    EXPECT_EQ(answer, asked.Answer2Str);
    EXPECT_EQ(questions.ComplatedQuestions().size(), 1u) << "marked complete as the answer shows";
    EXPECT_TRUE(Pose().GetBool("Happy"));
    // rfind with position 0 matches only at the start, so this asks whether the last event begins
    // with "question:".
    EXPECT_EQ(level.recorder->Events.back().rfind("question:", 0), 0u) << "the turn has not moved";
    auto judged = world.Engine().GetTrace().Events("answer_judged");
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0]["name"], "Bot1");
    EXPECT_EQ(judged[0]["right"], true);
    EXPECT_EQ(judged[0]["shown"], 2);

    world.Engine().RunFrames(24, 0.125f); // reaction at 3.0 s: the answer stays, no dots
    EXPECT_TRUE(ai->IsReacting());
    EXPECT_EQ(Text().Text(), answer);

    // The frame that ends the reaction closes and clears the bubble, resets the pose and hands the
    // turn to Bot2.
    world.Engine().Frame(0.125f);
    EXPECT_FALSE(ai->IsReacting());
    EXPECT_EQ(ai->_canvasAnimator->CurrentState(), "Closing") << "the bubble took its Close";
    EXPECT_EQ(Text().Text(), "");
    EXPECT_TRUE(Picture().GetPicture().Empty());
    EXPECT_FALSE(Pose().GetBool("Happy"));
    EXPECT_EQ(level.recorder->Events.back(), "challenger:Bot2");
    EXPECT_FALSE(ai->IsMyTurn());
}

// The answer shows at frame 25, but elimination, fall and scream wait for the end of the reaction
// at frame 50.
TEST_F(AITest, WrongAnswerEliminatesSpringsFallsAndScreams) {
    ai->SetIntelegent(10);
    GiveTurnFromBank();
    world.Engine().RunFrames(25, 0.125f);
    ASSERT_TRUE(ai->IsReacting());
    EXPECT_TRUE(Pose().GetBool("Sad"));
    const auto& asked = dynamic_cast<const MathQuestion&>(*ai->CurrentQuestion());
    EXPECT_TRUE(Text().Text() == asked.Answer1Str || Text().Text() == asked.Answer3Str) << Text().Text();
    EXPECT_TRUE(level.manager->Questions().ComplatedQuestions().empty());
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Scream"), 0);

    world.Engine().RunFrames(25, 0.125f);
    EXPECT_FALSE(ai->IsReacting());
    EXPECT_EQ(level.manager->_challengerList.size(), 2u);
    EXPECT_TRUE(Pose().GetBool("Fall"));
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Scream"), 1);
    EXPECT_EQ(level.recorder->Events.back().rfind("question:", 0), 0u) << "the platform moves the turn on";
    // Done: later frames do nothing.
    world.Engine().RunFrames(100, 0.125f);
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Scream"), 1);
}

// Each 3.5 s frame is longer than a whole phase, yet must end only one, so the answer is on show
// for at least one frame.
TEST_F(AITest, AFrameLongerThanThePhaseEndsThinkingInTheFirstFrameAndTheReactionInTheSecond) {
    ai->SetIntelegent(90);
    GiveTurnFromBank();
    world.Engine().Frame(3.5f);
    EXPECT_TRUE(ai->IsReacting());
    EXPECT_EQ(level.recorder->Events.back().rfind("question:", 0), 0u);
    world.Engine().Frame(3.5f);
    EXPECT_EQ(level.recorder->Events.back(), "challenger:Bot2");
}

TEST_F(AITest, DotsCycleAndTheNextThinkingSwitchesTheTextBackOn) {
    ai->SetIntelegent(90);
    GiveTurn(Image(1));
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        // 0.3 s brings one step of the dots per frame, and five frames stay within the 3 s of
        // thinking.
        world.Engine().Frame(0.3f);
        seen.push_back(Text().Text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "...", "", "."}));
    world.Engine().RunFrames(20, 0.3f); // answered with a picture, which switches the text off
    ASSERT_FALSE(Text().Enabled());
    GiveTurn(Math(QuestionLevel::Trol));
    EXPECT_TRUE(Text().Enabled()) << "the dots of the next turn must show";
}

// A step goes by the number of characters in the label: one gives two dots, two give three, three
// clear it and four are left alone. Counting bytes would read the first case, one character in two
// bytes, as two and show three dots.
TEST_F(AITest, DotsCountCharactersNotBytes) {
    struct Case {
        const char* left; // what the label held when the dots stepped
        const char* next;
    };
    // Some literals are split because a hex escape takes in every hex digit after it, so a
    // following 1, a or b would become part of it.
    const Case cases[] = {
        {"\xC3\xA9", ".."}, // one two-byte character
        {"\xE2\x88\x92"
         "1",
         "..."}, // minus sign and a digit: two characters
        {"a\xE2\x80\x99"
         "b",
         ""}, // three characters with a typographic apostrophe
        {"\xE2\x80\xA6"
         "abc",
         "\xE2\x80\xA6"
         "abc"}, // four characters: left alone
    };
    ai->SetIntelegent(90);
    GiveTurn(Math(QuestionLevel::Trol));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Text().SetText(c.left);
        world.Engine().Frame(0.3f); // one step of the dots
        EXPECT_EQ(Text().Text(), c.next);
    }
}

struct OrphanCase {
    const char* name;
    int skill;
    bool right; // with that skill against an Ultra question
};

class OrphanedAITest : public AITest, public ::testing::WithParamInterface<OrphanCase> {};

// The game manager gone mid-turn (its scene torn down around a listener): the opponent plays
// its turn out without it, saying what it skipped.
TEST_P(OrphanedAITest, PlaysItsTurnOutWithoutTheGameManager) {
    ai->SetIntelegent(GetParam().skill);
    GiveTurn(Math(QuestionLevel::Ultra));
    // The turn is already under way, and GiveTurn didn't go through the manager. level.manager
    // must not be used after this line.
    world.Engine().ActiveScene().DestroyImmediate(level.manager->Object());
    world.Engine().RunFrames(30, 0.25f); // past thinking and reaction
    EXPECT_FALSE(ai->IsReacting());
    EXPECT_TRUE(world.Engine().GetLog().Contains(GetParam().right ? "NextChallenger is skipped"
                                                                  : "EliminateChallenger is skipped"));
    // A wrong answer still springs the platform and drops the opponent without the manager; only
    // the elimination is left out.
    EXPECT_EQ(world.Engine().GetTrace().Events("platform_activated").size(), GetParam().right ? 0u : 1u);
    EXPECT_EQ(Pose().GetBool("Fall"), !GetParam().right);
}

// Against an Ultra question a skill of 90 is only an even chance, so 200 and 10 are used to fix
// the outcome either way.
INSTANTIATE_TEST_SUITE_P(AI, OrphanedAITest,
                         ::testing::Values(OrphanCase{"Right", 200, true}, OrphanCase{"Wrong", 10, false}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
