/*
 * Tests the daily arena from the date outwards: parsing a day, deriving its seed and level,
 * encoding and ranking a result, storing the best one, and dealing questions and random draws from
 * the day's seed. The date is the root of it all, since its seed goes into the engine's random
 * stream and its text names the stored key. What matters throughout is repeatability: the same day
 * has to give the same draws, and the run's own stream has to continue afterwards as if no daily
 * had been played.
 */
#include "MatchWorld.h"
#include "TempFolder.h"
#include "engine/core/Engine.h"
#include "match/DailyDate.h"
#include "match/DailyPlan.h"
#include "match/DailyResult.h"
#include "match/QuestionManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using test_support::MatchWorld;
using test_support::TempFolder;

namespace {

// Leap years follow the full rule: 2000 divides by 400 and has a 29 February, 1900 divides by 100
// only and has none. The form is strict too, so a sign, a missing zero or a trailing space is
// refused even where a number parser would accept it. Whatever parses must print back as the same
// text.
TEST(DailyDate, ReadsOnlyDaysTheCalendarHas) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2027-01-02", true},   {"2028-02-29", true},  {"2000-02-29", true},  {"2027-12-31", true},
        {"2027-02-29", false},  {"1900-02-29", false}, {"2027-04-31", false}, {"2027-13-01", false},
        {"2027-00-10", false},  {"2027-01-00", false}, {"2027-1-02", false},  {"20270102", false},
        {"2027-01-02 ", false}, {"2027/01/02", false}, {"abcd-ef-gh", false}, {"", false},
        {"+027-01-02", false},  {"2027-01-0x", false},
    };
    for (const Case& c : cases) {
        const std::optional<DailyDate> date = DailyDate::Parse(c.text);
        EXPECT_EQ(date.has_value(), c.ok) << c.text;
        if (date) {
            EXPECT_EQ(date->Text(), c.text);
        }
    }
}

TEST(DailyDate, TheDayAloneDecidesItsSeedAndLevel) {
    const DailyDate day{2027, 1, 2};
    EXPECT_EQ(day.Seed(), DailyDate({2027, 1, 2}).Seed());
    // Fixed across builds and machines: a shared day must be the same arena everywhere.
    EXPECT_EQ(day.Seed(), DailyDate::Parse("2027-01-02")->Seed());
    // Sets drop repeats, so their sizes count the different seeds and levels: 31 days must give 31
    // seeds, and between them reach all of levels 0, 1 and 2.
    std::set<std::uint64_t> seeds;
    std::set<int> levels;
    for (int d = 1; d <= 31; ++d) {
        const DailyDate date{2027, 1, d};
        seeds.insert(date.Seed());
        const int level = date.LevelIndex(3);
        EXPECT_GE(level, 0);
        EXPECT_LT(level, 3);
        levels.insert(level);
        EXPECT_EQ(level, date.LevelIndex(3));
    }
    EXPECT_EQ(seeds.size(), 31u);
    EXPECT_EQ(levels.size(), 3u) << "a month of days should meet every level";
}

TEST(DailyResult, EncodesAndRefusesWhatTheGameDidNotWrite) {
    const DailyResult won{true, 4, 4, 7};
    EXPECT_EQ(won.Encode(), "won 1 outlasted 4 of 4 right 7");
    EXPECT_EQ(DailyResult::Decode(won.Encode()), won);
    const DailyResult lost{false, 2, 4, 3};
    EXPECT_EQ(DailyResult::Decode(lost.Encode()), lost);
    // Beyond broken wording these break the rules between the numbers: won is 0 or 1, a win has
    // outlasted everyone (3 of 4 is refused), nobody outlasts more rivals than there are, and no
    // count is negative. The last one is too large for a 32-bit int and must be refused, not
    // wrapped.
    for (const char* damaged :
         {"", "won", "won 1 outlasted 4 of 4", "won 1 outlasted 4 of 4 right 7 ",
          "won 1 outlasted 4 of 4 right 7x", "won 2 outlasted 4 of 4 right 7",
          "won 1 outlasted 3 of 4 right 7", "won 0 outlasted 5 of 4 right 1",
          "won 0 outlasted -1 of 4 right 1", "won  1 outlasted 4 of 4 right 7",
          "lost 1 outlasted 4 of 4 right 7", "won 0 outlasted 1 of 99999999999 right 1"}) {
        EXPECT_FALSE(DailyResult::Decode(damaged).has_value()) << '"' << damaged << '"';
    }
}

// Each pair is decided by the first field that differs, even when later ones point the other way:
// fewer has 9 right answers yet loses to threeRight, which outlasted 3 rivals to its 1. Equal
// results are not better than each other, so a tie never replaces a stored result.
TEST(DailyResult, AWinBeatsMoreRivalsOutlastedWhichBeatsMoreRightAnswers) {
    const DailyResult win{true, 4, 4, 3};
    const DailyResult fourRight{false, 3, 4, 4};
    const DailyResult threeRight{false, 3, 4, 3};
    const DailyResult fewer{false, 1, 4, 9};
    EXPECT_TRUE(win.BetterThan(fourRight));
    EXPECT_TRUE(fourRight.BetterThan(threeRight));
    EXPECT_TRUE(threeRight.BetterThan(fewer));
    EXPECT_FALSE(threeRight.BetterThan(threeRight));
    EXPECT_FALSE(fewer.BetterThan(win));
}

// Each right answer is a tick, and a lost day ends in one cross for the answer that finished it: 2
// right and lost gives two ticks and a cross, 0 right gives the cross alone.
TEST(DailyResult, TheShareLineSaysTheDayTheLevelAndEachAnswer) {
    const DailyDate day{2027, 1, 2};
    EXPECT_EQ(DailyResult({true, 4, 4, 3}).ShareLine(day, "ice"),
              "Brainfall 2027-01-02 \u00b7 the ice \u00b7 outlasted 4 of 4 \u00b7 \u2713\u2713\u2713");
    EXPECT_EQ(DailyResult({false, 1, 4, 2}).ShareLine(day, "catapult"),
              "Brainfall 2027-01-02 \u00b7 the catapult \u00b7 outlasted 1 of 4 \u00b7 \u2713\u2713\u2717");
    EXPECT_EQ(DailyResult({false, 0, 4, 0}).ShareLine(DailyDate{2027, 12, 31}, "gate"),
              "Brainfall 2027-12-31 \u00b7 the gate \u00b7 outlasted 0 of 4 \u00b7 \u2717");
}

class DailyStore : public ::testing::Test {
protected:
    // Declared ahead of the store because members are built in order and the store's constructor
    // takes it.
    engine::Log log;
    engine::PreferenceStore store{"", log};
    const DailyDate day{2027, 1, 2};
};

TEST_F(DailyStore, KeepsTheBestResultOfEachDayUnderItsOwnKey) {
    EXPECT_FALSE(StoredDailyResult(store, day).has_value());
    EXPECT_TRUE(KeepDailyResult(store, day, {false, 2, 4, 3}));
    // KeepDailyResult returns whether it stored the result. Five right answers do not make up for
    // outlasting one rival fewer, and the equal result on the next line is not stored either.
    EXPECT_FALSE(KeepDailyResult(store, day, {false, 1, 4, 5}));
    EXPECT_FALSE(KeepDailyResult(store, day, {false, 2, 4, 3}));
    EXPECT_EQ(StoredDailyResult(store, day), (DailyResult{false, 2, 4, 3}));
    EXPECT_TRUE(KeepDailyResult(store, day, {true, 4, 4, 6}));
    EXPECT_EQ(store.GetString("Daily-2027-01-02"), "won 1 outlasted 4 of 4 right 6");
    // Another day counts apart.
    EXPECT_TRUE(KeepDailyResult(store, {2027, 1, 3}, {false, 0, 4, 0}));
    EXPECT_EQ(StoredDailyResult(store, day), (DailyResult{true, 4, 4, 6}));
}

TEST(DailyStoreFile, ADamagedDayIsReportedKeptAsideAndReplaced) {
    // Two kinds of damage: a string that does not decode, and a value that is not a string at all.
    for (const char* damaged :
         {R"("Daily-2027-01-02": "won 9 of everything")", R"("Daily-2027-01-02": 17)"}) {
        TempFolder folder;
        const auto file = folder.Path() / "preferences.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the store opens the file.
        std::ofstream(file) << "{\"PlayerName\": \"Zo\u00eb\", " << damaged << "}";
        engine::Log log;
        log.SetEcho(false);
        {
            engine::PreferenceStore store(file, log);
            const DailyDate day{2027, 1, 2};
            EXPECT_FALSE(StoredDailyResult(store, day).has_value()) << damaged;
            EXPECT_TRUE(log.Contains("Daily-2027-01-02")) << damaged;
            EXPECT_TRUE(KeepDailyResult(store, day, {false, 1, 4, 2}));
            EXPECT_EQ(StoredDailyResult(store, day), (DailyResult{false, 1, 4, 2}));
            // Replacing the damaged day must not cost the player the other preferences in the same
            // file.
            EXPECT_EQ(store.GetString("PlayerName"), "Zo\u00eb");
        }
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            // Matched by prefix so that the test does not depend on what follows it in the name.
            // The store is already destroyed here, so the folder is in its final state.
            kept += entry.path().filename().string().starts_with("preferences.json.damaged") ? 1 : 0;
        }
        EXPECT_EQ(kept, 1) << "the file as it was is kept aside: " << damaged;
    }
}

class DailyBank : public ::testing::Test {
protected:
    // Seeds the engine's stream before Init and uses a new bank each time, so the order depends on
    // the seed and not on earlier deals. Each question is completed before the next is asked for.
    // Asset names are plain numbers, which lets the tests compare deals as lists of ints.
    std::vector<int> Deal(std::uint64_t seed, int count) {
        world.Engine().GetRandom().Seed(seed);
        QuestionManager bank(world.Engine());
        bank.Init(QuestionManager::Draw::AllByStream);
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i) {
            numbers.push_back(std::stoi(bank.GetNewQuestion()->AssetName));
            bank.SetQuestionState(QuestionManager::QuestionState::Complate);
        }
        return numbers;
    }
    MatchWorld world;
};

TEST_F(DailyBank, DealsEveryQuestionOnceByTheStreamAndStoresNothing) {
    // Every question right but one: a normal level would deal only that one.
    for (int n = 1; n <= 53; ++n) {
        world.Preferences().SetInt("Q" + std::to_string(n), n == 9 ? 0 : 1);
    }
    const std::vector<int> first = Deal(DailyDate{2027, 1, 2}.Seed(), 53);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 53u)
        << "each question once, the last one too";
    EXPECT_EQ(Deal(DailyDate{2027, 1, 2}.Seed(), 53), first);
    EXPECT_NE(Deal(DailyDate{2027, 1, 3}.Seed(), 53), first);
    // Past the whole deal it deals again rather than sticking.
    const std::vector<int> longer = Deal(7, 60);
    // Of 60 questions, the first 53 are one full deal; the 7 after it start another and must again
    // differ from each other.
    EXPECT_EQ(std::set<int>(longer.begin() + 53, longer.end()).size(), 7u);
    for (int n = 1; n <= 53; ++n) {
        // Every question was completed during the deals above, so unchanged values show that a
        // daily leaves the player's normal progress alone.
        EXPECT_EQ(world.Preferences().GetInt("Q" + std::to_string(n)), n == 9 ? 0 : 1) << n;
    }
}

TEST_F(DailyBank, AQuestionThatWillNotLoadIsLeftOut) {
    std::filesystem::remove(world.Assets() / "Questions/5.json");
    // 104 is two full rounds of the 52 questions left, so number 5 would have turned up if it were
    // still in the deal.
    const std::vector<int> dealt = Deal(3, 104);
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), 5), 0);
    EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()).size(), 52u);
}

TEST(DailyPlanStream, ADailyPlaysTheDaysStreamAndGivesTheRunItsOwnBack) {
    engine::EngineConfig config;
    config.seed = 11;
    config.echoLog = false;
    engine::Engine engine(config);
    engine::Random untouched(11);
    // Both streams start from seed 11 and draw once, which puts them in step but past the start.
    // Reseeding with 11 afterwards would therefore not pass; the run's exact position has to come
    // back.
    untouched.Range(0, 1000);
    engine.GetRandom().Range(0, 1000);

    DailyPlan plan;
    EXPECT_FALSE(plan.EnterLevel(engine, "LevelIce").has_value());
    const DailyDate day{2027, 1, 2};
    plan.Request(day, "LevelIce");
    // Another scene than the day's is no daily.
    EXPECT_FALSE(plan.EnterLevel(engine, "LevelGate").has_value());
    std::vector<int> dayDraws;
    // The second entry happens while the day's stream is already in use. It has to restart that
    // stream without taking it for the run's own, or the last check would fail.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_EQ(plan.EnterLevel(engine, "LevelIce"), day);
        std::vector<int> draws;
        for (int i = 0; i < 5; ++i) {
            draws.push_back(engine.GetRandom().Range(0, 1000000));
        }
        // A retry meets the same arena.
        if (attempt == 1) {
            EXPECT_EQ(draws, dayDraws);
        }
        dayDraws = draws;
    }
    engine::Random dayStream(day.Seed());
    EXPECT_EQ(dayDraws.front(), dayStream.Range(0, 1000000));
    plan.Clear();
    EXPECT_FALSE(plan.EnterLevel(engine, "LevelIce").has_value());
    // The run's second draw, as if the daily's ten draws and the refused entries had never
    // happened.
    EXPECT_EQ(engine.GetRandom().Range(0, 1000000), untouched.Range(0, 1000000));
}

} // namespace
