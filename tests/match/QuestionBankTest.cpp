#include "MatchWorld.h"
#include "engine/ui/UiSystem.h"
#include "match/QuestionManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

using test_support::MatchWorld;
using State = QuestionManager::QuestionState;

namespace {

int Number(const QuestionPtr& question) {
    return question ? std::stoi(question->AssetName) : 0;
}

// Every question number drawn in count draws, answering none.
std::set<int> Draws(QuestionManager& bank, int count) {
    std::set<int> drawn;
    for (int i = 0; i < count; ++i) {
        drawn.insert(Number(bank.GetNewQuestion()));
    }
    return drawn;
}

void StoreStates(MatchWorld& world, int from, int to, int state) {
    for (int n = from; n <= to; ++n) {
        world.Preferences().SetInt("Q" + std::to_string(n), state);
    }
}

class QuestionBank : public ::testing::Test {
protected:
    MatchWorld world;
};

TEST_F(QuestionBank, FirstRunDrawsFromAllButTheLastQuestion) {
    QuestionManager bank(world.Engine());
    bank.Init();
    ASSERT_EQ(bank.IncomplatedQuestions().size(), 53u);
    const std::set<int> drawn = Draws(bank, 2000);
    EXPECT_EQ(drawn.size(), 52u);
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 52);
}

TEST_F(QuestionBank, NeverCompletedQuestionsComeFirst) {
    StoreStates(world, 1, 50, 1);
    world.Preferences().SetInt("Q52", 2); // Incomplate reads like None
    QuestionManager bank(world.Engine());
    bank.Init();
    // In play: 51, 52, 53; 53 is the last entry, so only 51 and 52 come up.
    EXPECT_EQ(Draws(bank, 300), (std::set<int>{51, 52}));
}

TEST_F(QuestionBank, TheOneQuestionLeftIsDrawnUntilAnsweredRight) {
    StoreStates(world, 1, 52, 1);
    QuestionManager bank(world.Engine());
    bank.Init();
    EXPECT_EQ(Draws(bank, 20), (std::set<int>{53}));
    bank.SetQuestionState(State::Complate);
    // Now all are complete: drawn from the complete list, whose last entry is 53 itself.
    const std::set<int> drawn = Draws(bank, 2000);
    EXPECT_FALSE(drawn.contains(53));
    EXPECT_EQ(drawn.size(), 52u);
}

TEST_F(QuestionBank, CompletedQuestionsPersistToTheNextLevelAndAcrossRestarts) {
    // Only 3 and 8 in play (other stored values take a question out of play), so the draws are known.
    StoreStates(world, 1, 53, 9);
    StoreStates(world, 3, 3, 0);
    world.Preferences().DeleteKey("Q8");
    {
        QuestionManager bank(world.Engine());
        bank.Init();
        ASSERT_EQ(Number(bank.GetNewQuestion()), 3);
        bank.SetQuestionState(State::Complate);
        ASSERT_EQ(Number(bank.GetNewQuestion()), 8);
        bank.SetQuestionState(State::Complate);
        EXPECT_TRUE(bank.IncomplatedQuestions().empty());
    }
    EXPECT_EQ(world.Preferences().GetInt("Q3"), 1);
    EXPECT_EQ(world.Preferences().GetInt("Q8"), 1);

    QuestionManager nextLevel(world.Engine());
    nextLevel.Init();
    EXPECT_EQ(nextLevel.ComplatedQuestions(), (std::vector<int>{3, 8}));

    world.Restart();
    QuestionManager afterRestart(world.Engine());
    afterRestart.Init();
    EXPECT_EQ(afterRestart.ComplatedQuestions(), (std::vector<int>{3, 8}));
    EXPECT_TRUE(afterRestart.IncomplatedQuestions().empty());
}

TEST_F(QuestionBank, AWrongAnswerStoresNothingAndLeavesTheQuestionInPlay) {
    QuestionManager bank(world.Engine());
    bank.Init();
    const int drawn = Number(bank.GetNewQuestion());
    EXPECT_FALSE(world.Preferences().HasKey("Q" + std::to_string(drawn)));
    EXPECT_EQ(bank.IncomplatedQuestions().size(), 53u);
}

TEST_F(QuestionBank, CompletingTwiceKeepsOneEntry) {
    StoreStates(world, 2, 53, 1);
    QuestionManager bank(world.Engine());
    bank.Init();
    ASSERT_EQ(Number(bank.GetNewQuestion()), 1);
    bank.SetQuestionState(State::Complate);
    bank.SetQuestionState(State::Complate);
    EXPECT_EQ(std::count(bank.ComplatedQuestions().begin(), bank.ComplatedQuestions().end(), 1), 1);
    // Completions go to the end, so 1 is now the entry left out of the draw.
    EXPECT_EQ(bank.ComplatedQuestions().back(), 1);
    EXPECT_FALSE(Draws(bank, 500).contains(1));
}

// Unreadable stored states (anything but 0, 1, 2) with at most two valid complete questions: the
// draw would only ever give one question, so the unreadable ones come back, and stay back after
// right answers.
struct StalledBankCase {
    const char* name;
    int validComplete; // Q1..Qn hold 1, the rest an unreadable value
};

class StalledBank : public ::testing::TestWithParam<StalledBankCase> {
protected:
    MatchWorld world;
};

TEST_P(StalledBank, UnreadableStatesRejoinPlayOnceAndPlayNeverSticksOnOneQuestion) {
    StoreStates(world, 1, 53, 7);
    StoreStates(world, 1, GetParam().validComplete, 1);
    QuestionManager bank(world.Engine());
    bank.Init();

    // Answer right every other turn, as a level would, over two levels' worth of turns.
    std::set<int> drawn;
    for (int turn = 0; turn < 60; ++turn) {
        const QuestionPtr question = bank.GetNewQuestion();
        ASSERT_NE(question, nullptr);
        drawn.insert(Number(question));
        if (turn % 2 == 0) {
            bank.SetQuestionState(State::Complate);
        }
    }
    EXPECT_GT(drawn.size(), 25u);
    EXPECT_EQ(world.Engine().GetLog().Count("unreadable stored state"), 1u);
    // Only right answers write; the others keep their unreadable value.
    int untouched = 0;
    for (int n = 1; n <= 53; ++n) {
        const int state = world.Preferences().GetInt("Q" + std::to_string(n));
        EXPECT_TRUE(state == 1 || state == 7) << n;
        untouched += state == 7 ? 1 : 0;
    }
    EXPECT_EQ(untouched, 53 - static_cast<int>(bank.ComplatedQuestions().size()));
}

INSTANTIATE_TEST_SUITE_P(QuestionBank, StalledBank,
                         ::testing::Values(StalledBankCase{"EveryStateUnreadable", 0},
                                           StalledBankCase{"OneValid", 1}, StalledBankCase{"TwoValid", 2}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(QuestionBank, UnreadableStatesStayOutWhileEnoughQuestionsAreInPlay) {
    StoreStates(world, 1, 50, 1);
    StoreStates(world, 51, 53, 7);
    QuestionManager bank(world.Engine());
    bank.Init();
    const std::set<int> drawn = Draws(bank, 2000);
    EXPECT_EQ(drawn.size(), 49u); // 1..49; 50 is the complete list's last entry
    EXPECT_EQ(*drawn.rbegin(), 49);
    EXPECT_FALSE(world.Engine().GetLog().Contains("unreadable stored state"));
}

TEST_F(QuestionBank, ABrokenAssetIsLoggedAndLeftOut) {
    StoreStates(world, 1, 53, 9);
    StoreStates(world, 5, 7, 0);
    std::filesystem::remove(world.Assets() / "Questions/5.json");
    std::ofstream(world.Assets() / "Questions/6.json") << "{\"kind\": \"MathQuestion\", ";
    QuestionManager bank(world.Engine());
    bank.Init();
    // In play 5, 6, 7: 5 is missing and 6 malformed, so 7 comes up though it is the last entry.
    EXPECT_EQ(Number(bank.GetNewQuestion()), 7);
    const auto& log = world.Engine().GetLog();
    EXPECT_TRUE(log.Contains("Questions/5: no such asset"));
    EXPECT_TRUE(log.Contains("Questions/6: malformed JSON"));
    EXPECT_EQ(bank.IncomplatedQuestions(), (std::vector<int>{7}));
}

// A picture puzzle with a picture missing or damaged would show a blank answer that may be the
// right one, and a wrong answer loses the level: it is left out like a broken asset.
TEST_F(QuestionBank, APuzzleWhosePicturesCannotBeShownIsLeftOut) {
    StoreStates(world, 1, 53, 9);
    StoreStates(world, 4, 7, 0);
    const auto puzzle = [](const char* answer) {
        return nlohmann::json{{"kind", "ImageQuestion"},
                              {"level", "Easy"},
                              {"questionImages", {"Puzzles/one", "Puzzles/two"}},
                              {"answerImages", {"Puzzles/one", answer, "Puzzles/two"}},
                              {"rightAnswerNo", 2}};
    };
    test_support::WriteQuestion(world.Assets(), 4, puzzle("Puzzles/gone"));
    test_support::WriteQuestion(world.Assets(), 5, puzzle("Puzzles/torn"));
    test_support::WriteQuestion(world.Assets(), 6, puzzle("Puzzles/two"));
    std::filesystem::create_directories(world.Assets() / "Puzzles");
    for (const char* name : {"one", "two", "torn"}) {
        std::ofstream(world.Assets() / "Puzzles" / (std::string(name) + ".png")) << name;
    }
    // Decodes a file that says "one" or "two"; anything else is damaged.
    world.Engine().Interface().Pictures().SetReader(
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<engine::Image> {
            std::string text;
            std::ifstream(file) >> text;
            if (text != "one" && text != "two") {
                error = "damaged";
                return nullptr;
            }
            return std::make_shared<engine::Image>(1, 1);
        });
    QuestionManager bank(world.Engine());
    bank.Init();
    // In play 4 to 7, the last out of reach: 4 and 5 fall out, so every draw gives 6.
    EXPECT_EQ(Draws(bank, 40), (std::set<int>{6}));
    EXPECT_EQ(bank.IncomplatedQuestions(), (std::vector<int>{6, 7}));
    const auto& log = world.Engine().GetLog();
    EXPECT_TRUE(log.Contains("Questions/4: its picture Puzzles/gone cannot be shown"));
    EXPECT_TRUE(log.Contains("Questions/5: its picture Puzzles/torn cannot be shown"));
}

TEST_F(QuestionBank, WhenNoAssetLoadsTheCurrentQuestionStays) {
    StoreStates(world, 2, 53, 1);
    QuestionManager bank(world.Engine());
    bank.Init();
    ASSERT_EQ(Number(bank.GetNewQuestion()), 1);
    std::filesystem::remove_all(world.Assets() / "Questions");
    EXPECT_EQ(Number(bank.GetNewQuestion()), 1);

    QuestionManager fresh(world.Engine());
    fresh.Init();
    EXPECT_EQ(fresh.GetNewQuestion(), nullptr);
}

TEST_F(QuestionBank, QuestionNumbersCountUpFromTheRunWideCounter) {
    const std::int32_t before = QuestionObject::_sQuestionNumber;
    MathQuestion first;
    ImageQuestion second;
    EXPECT_EQ(first.QuestionNumber, before);
    EXPECT_EQ(second.QuestionNumber, before + 1);
    EXPECT_EQ(first.Category, QuestionCategories::Math);
    EXPECT_EQ(second.Category, QuestionCategories::Image);
}

} // namespace

namespace {

// A question is read and parsed once a run while its file stays as it is (the bank is made anew
// every level, and the draw comes in the turn's frame); a file over the bound is never read.
TEST_F(QuestionBank, EachQuestionFileIsParsedOnceAndBounded) {
    const auto first = LoadQuestion(world.Engine().GetResources(), "Questions/4");
    ASSERT_TRUE(first);
    EXPECT_EQ(LoadQuestion(world.Engine().GetResources(), "Questions/4").Value(), first.Value());

    // 30 MiB of padding in a question: refused by its size, not parsed at every turn.
    {
        std::ofstream out(world.Assets() / "Questions" / "5.json", std::ios::binary);
        out << R"({"kind": "MathQuestion", "pad": ")" << std::string(30u << 20, 'x') << R"("})";
    }
    const auto padded = LoadQuestion(world.Engine().GetResources(), "Questions/5");
    ASSERT_FALSE(padded);
    EXPECT_NE(padded.Error().fault.find("more than the 2097152 allowed"), std::string::npos)
        << padded.Error().fault;
}

} // namespace
