#include "RunOutput.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One headless run of the game in a fresh save folder.
class LevelPlay : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("brainfall-e2e-" + std::to_string(std::random_device{}()));
        fs::create_directories(_folder / "data");
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(_folder);
        }
    }

    void StorePreferences(const json& values) {
        std::ofstream(_folder / "data" / "preferences.json") << values.dump();
    }
    json StoredPreferences() const {
        std::ifstream in(_folder / "data" / "preferences.json");
        return json::parse(in);
    }
    fs::path File(const std::string& name) const { return _folder / name; }

    // Runs the binary at 20 frames a game second (with environment's variables set, "NAME=value ...");
    // returns its exit code and reads its trace.
    int Run(const std::string& arguments, const std::string& environment = "") {
        const std::string command = (environment.empty() ? std::string() : "env " + environment + " ") +
                                    std::string(BRAINFALL_BINARY) +
                                    " --headless --fixed-dt 0.05 --data-dir " + (_folder / "data").string() +
                                    " --trace " + File("trace.jsonl").string() + " " + arguments + " > " +
                                    File("out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        trace = run_output::ReadTrace(File("trace.jsonl"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Index of the first record of event at or after from (matching fields), or -1.
    long Find(const std::string& event, long from = 0, const json& fields = json::object()) const {
        for (long i = std::max(from, 0L); i < static_cast<long>(trace.size()); ++i) {
            const json& r = trace[static_cast<std::size_t>(i)];
            bool match = r.value("event", "") == event;
            for (auto it = fields.begin(); match && it != fields.end(); ++it) {
                match = r.contains(it.key()) && r[it.key()] == it.value();
            }
            if (match) {
                return i;
            }
        }
        return -1;
    }
    long Count(const std::string& event, long from, long to) const {
        long n = 0;
        for (long i = from; i < to && i < static_cast<long>(trace.size()); ++i) {
            n += trace[static_cast<std::size_t>(i)].value("event", "") == event ? 1 : 0;
        }
        return n;
    }

    static glm::vec3 Sample(const engine::Image& image, int x, int y) {
        return run_output::MeanColour(image, x, y);
    }
    std::shared_ptr<engine::Image> Shot(const std::string& name) const {
        return run_output::LoadShot(File(name));
    }

    std::vector<json> trace;

private:
    fs::path _folder;
};

bool Reddish(glm::vec3 c) {
    return c.r > 0.6f && c.g < 0.45f && c.b < 0.4f;
}

bool Greenish(glm::vec3 c) {
    return c.g > 0.45f && c.r < 0.4f && c.b < 0.5f;
}

TEST_F(LevelPlay, WinningEveryTurnEliminatesEveryOpponentAndNextLoadsTheFollowingLevel) {
    // A returning player whose counter selects the gate level at this launch.
    StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 2}});
    ASSERT_EQ(Run("--seed 5 --autoplay 1 --frames 1500 --screenshot-at 49.5:" + File("win.png").string() +
                  " --screenshot-at platform_activated+0.5:" + File("trap.png").string()),
              0);

    const long gate = Find("scene_loaded", 0, {{"name", "LevelGate"}});
    ASSERT_GE(gate, 0);
    const long won = Find("level_win", gate);
    ASSERT_GT(won, gate) << "the level was not won";
    EXPECT_EQ(Find("level_lose", gate), -1);
    EXPECT_EQ(Count("eliminated", gate, won), 4);
    // Every answer of the player went through a tap on a button, and each was right.
    const long taps = Count("player_answer", gate, won);
    EXPECT_GT(taps, 0);
    EXPECT_EQ(Find("answer_judged", gate, {{"name", "Tester"}, {"right", false}}), -1);
    EXPECT_EQ(taps,
              static_cast<long>(std::count_if(trace.begin() + gate, trace.begin() + won, [](const json& r) {
                  return r.value("event", "") == "answer_judged" && r.value("name", "") == "Tester";
              })));
    // The bot taps Next: the counter moves on to 4, which selects the ice level.
    const long counter = Find("prefs_set", won, {{"key", "CurrentLevel"}});
    ASSERT_GT(counter, won);
    EXPECT_EQ(trace[static_cast<std::size_t>(counter)]["value"], 4);
    EXPECT_GT(Find("scene_loaded", counter, {{"name", "LevelIce"}}), counter);
    EXPECT_EQ(StoredPreferences().value("CurrentLevel", 0), 4);

    ASSERT_LT(trace[static_cast<std::size_t>(won)]["t"].get<double>(), 49.5)
        << "the screenshot missed the win";
    const auto shot = Shot("win.png");
    ASSERT_NE(shot, nullptr);
    // The win card's green title and Next button, low on the screen.
    EXPECT_TRUE(Greenish(Sample(*shot, 200, 874))) << "no green Next button";
    // The shot counted from the first trap's springing was taken (the run fails without it).
    EXPECT_NE(Shot("trap.png"), nullptr);
}

TEST_F(LevelPlay, AWrongAnswerDropsThePlayerAndRetryReloadsTheSameLevel) {
    StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 2}});
    ASSERT_EQ(Run("--seed 9 --autoplay 0 --frames 260 --screenshot-at 4.8:" + File("before.png").string() +
                  " --screenshot-at 7.6:" + File("fallen.png").string() +
                  " --screenshot-at 9.6:" + File("lose.png").string()),
              0);

    const long gate = Find("scene_loaded", 0, {{"name", "LevelGate"}});
    ASSERT_GE(gate, 0);
    const long judged = Find("answer_judged", gate, {{"name", "Tester"}});
    ASSERT_GT(judged, gate);
    EXPECT_FALSE(trace[static_cast<std::size_t>(judged)]["right"].get<bool>());
    EXPECT_GT(Find("platform_activated", judged, {{"character", "Tester"}}), judged);
    const long lost = Find("level_lose", judged);
    ASSERT_GT(lost, judged);
    // Retry: the same scene again, and the counter untouched since the start scene's step to 3.
    EXPECT_GT(Find("scene_loaded", lost, {{"name", "LevelGate"}}), lost);
    EXPECT_EQ(Find("prefs_set", lost, {{"key", "CurrentLevel"}}), -1);
    EXPECT_EQ(StoredPreferences().value("CurrentLevel", 0), 3);

    // The player in the middle of the screen before the answer, gone from there after the fall.
    const glm::vec3 body{0.95f, 0.45f, 0.30f};
    const auto before = Shot("before.png");
    const auto fallen = Shot("fallen.png");
    const auto lose = Shot("lose.png");
    ASSERT_TRUE(before && fallen && lose);
    const int x = before->Width() / 2;
    int y = 0;
    for (int row = 100; row < before->Height() - 100 && y == 0; row += 4) {
        if (glm::length(Sample(*before, x, row) - body) < 0.1f) {
            y = row;
        }
    }
    ASSERT_GT(y, 0) << "no contestant in the middle of the screen";
    EXPECT_GT(glm::length(Sample(*fallen, x, y) - body), 0.3f)
        << "the player is still standing there at row " << y;
    EXPECT_TRUE(Reddish(Sample(*lose, 200, 874))) << "no red Retry button";
}

// Where the player's warm coral shows above the panel: the mean row and column of its pixels.
struct Blob {
    int pixels = 0;
    glm::vec2 centre{0.0f};
};

Blob PlayerColourAbovePanel(const engine::Image& image) {
    Blob blob;
    for (int y = 0; y < 470; y += 2) {
        for (int x = 0; x < image.Width(); x += 2) {
            const std::uint8_t* p = image.Pixels() + (y * image.Width() + x) * 4;
            const glm::vec3 c = glm::vec3(p[0], p[1], p[2]) / 255.0f;
            if (c.r > 0.8f && c.g > 0.3f && c.g < 0.62f && c.b < 0.38f && c.r - c.g > 0.3f) {
                ++blob.pixels;
                blob.centre += glm::vec2(static_cast<float>(x), static_cast<float>(y));
            }
        }
    }
    if (blob.pixels > 0) {
        blob.centre /= static_cast<float>(blob.pixels);
    }
    return blob;
}

TEST_F(LevelPlay, OnTheCatapultLevelAWrongAnswerFlingsThePlayerUpAndAwayAndLoses) {
    // The counter steps to 2 at this launch, which selects the catapult level.
    StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 1}});
    ASSERT_EQ(Run("--seed 9 --autoplay 0 --until level-end --screenshot-at 4.8:" +
                  File("before.png").string() + " --screenshot-at 7.4:" + File("flight.png").string() +
                  " --screenshot-at 9.0:" + File("lose.png").string()),
              0);

    const long level = Find("scene_loaded", 0, {{"name", "LevelCatapul"}});
    ASSERT_GE(level, 0);
    const long sprung =
        Find("platform_activated", level, {{"character", "Tester"}, {"kind", "CatapulPlatform"}});
    ASSERT_GT(sprung, level);
    const double sprungAt = trace[static_cast<std::size_t>(sprung)]["t"].get<double>();
    ASSERT_LT(sprungAt, 6.9) << "the flight screenshot misses the flight";
    const long lost = Find("level_lose", sprung);
    ASSERT_GT(lost, sprung);
    EXPECT_NEAR(trace[static_cast<std::size_t>(lost)]["t"].get<double>() - sprungAt, 1.5, 0.06);

    // Standing on the catapult in the upper half before the answer; high up in the air and off
    // to the side (the throw goes away and a little right) most of a second after the springing.
    const auto before = Shot("before.png");
    const auto flight = Shot("flight.png");
    const auto lose = Shot("lose.png");
    ASSERT_TRUE(before && flight && lose);
    const Blob standing = PlayerColourAbovePanel(*before);
    const Blob flying = PlayerColourAbovePanel(*flight);
    ASSERT_GT(standing.pixels, 100) << "no player above the panel";
    ASSERT_GT(flying.pixels, 40) << "the player is out of view in flight";
    EXPECT_LT(flying.centre.y, standing.centre.y - 150.0f) << "the player did not fly up";
    EXPECT_GT(flying.centre.x, standing.centre.x + 20.0f);
    EXPECT_TRUE(Reddish(Sample(*lose, 200, 874))) << "no red Retry button";
}

TEST_F(LevelPlay, TheCatapultLevelIsWonAndEachCatapultHandsTheTurnOnAfterItsSwing) {
    StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 1}});
    ASSERT_EQ(Run("--seed 5 --autoplay 1 --until level-end"), 0);

    const long level = Find("scene_loaded", 0, {{"name", "LevelCatapul"}});
    ASSERT_GE(level, 0);
    const long won = Find("level_win", level);
    ASSERT_GT(won, level) << "the level was not won";
    EXPECT_EQ(Find("level_lose", level), -1);
    EXPECT_EQ(Count("eliminated", level, won), 4);
    int catapults = 0;
    for (long i = Find("platform_activated", level); i >= 0 && i < won;
         i = Find("platform_activated", i + 1)) {
        const json& sprung = trace[static_cast<std::size_t>(i)];
        EXPECT_EQ(sprung["kind"], "CatapulPlatform");
        const long handOn = Find("next_challenger_requested", i, {{"by", sprung["character"]}});
        ASSERT_GT(handOn, i) << sprung["character"] << " never handed the turn on";
        EXPECT_NEAR(trace[static_cast<std::size_t>(handOn)]["t"].get<double>() - sprung["t"].get<double>(),
                    3.05, 0.026);
        ++catapults;
    }
    EXPECT_EQ(catapults, 4);
}

TEST_F(LevelPlay, FirstLaunchTypesANameSwipesToAFlagConfirmsAndWinsTheFirstLevel) {
    // A fresh install: the start scene sends the player to the name screen (at about 3.5 s).
    std::ofstream(File("first-launch.txt")) << "4.50 tap 270 615\n"
                                               "4.80 text Quizzer\n"
                                               "5.20 drag 400 330 250 330 0.2\n"
                                               "6.80 tap 270 750\n";
    ASSERT_EQ(Run("--seed 5 --autoplay 1 --frames 1500 --input " + File("first-launch.txt").string() +
                  " --screenshot-at 6.6:" + File("name.png").string()),
              0);

    const long name = Find("scene_loaded", 0, {{"name", "Name"}});
    ASSERT_GE(name, 0) << "a fresh install must go to the name screen";
    const json stored = StoredPreferences();
    EXPECT_EQ(stored.value("PlayerName", ""), "Quizzer");
    // One swipe to the left moves the strip from the first flag to the second.
    EXPECT_EQ(stored.value("PlayerFlag", ""), "GERMAN");

    // The first level after the name entry is the ice level (counter 1), and it is won.
    const long level = Find("scene_loaded", name, {{"name", "LevelIce"}});
    ASSERT_GT(level, name);
    const long won = Find("level_win", level);
    ASSERT_GT(won, level) << "the level was not won";
    EXPECT_EQ(Count("eliminated", level, won), 4);
    EXPECT_GE(Find("challenger_changed", level, {{"name", "Quizzer"}, {"is_player", true}}), level);
    // "Next" moves on to the catapult level.
    EXPECT_GT(Find("scene_loaded", won, {{"name", "LevelCatapul"}}), won);
    EXPECT_EQ(StoredPreferences().value("CurrentLevel", 0), 2);

    // The name screen after the swipe: the German flag's red stripe under the marker.
    const auto shot = Shot("name.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Reddish(Sample(*shot, 270, 330))) << "the German flag is not under the marker";
}

// The window asked for is the interface's size in every run: a script's taps land in the same
// places whether or not a screenshot makes the run open its (offscreen) window.
TEST_F(LevelPlay, AScriptTapsTheSameLandscapeLayoutWithOrWithoutAScreenshot) {
    // At 960 x 540 the name field's centre is at window (480, 346).
    std::ofstream(File("landscape.txt")) << "4.50 tap 480 346\n4.80 text Zed\n5.20 key Return\n";
    for (const bool screenshot : {false, true}) {
        SCOPED_TRACE(screenshot);
        fs::remove(File("data") / "preferences.json");
        const std::string shot = screenshot ? " --screenshot-at 1:" + File("wide.png").string() : "";
        ASSERT_EQ(
            Run("--seed 5 --window 960x540 --frames 140 --input " + File("landscape.txt").string() + shot),
            0);
        EXPECT_EQ(StoredPreferences().value("PlayerName", ""), "Zed");
    }
}

TEST_F(LevelPlay, TheSameSeedPlaysTheSameMatch) {
    const auto runTrace = [this] {
        StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 2}});
        EXPECT_EQ(Run("--seed 11 --autoplay 0.7 --until level-end"), 0);
        return trace;
    };
    const std::vector<json> first = runTrace();
    const std::vector<json> second = runTrace();
    ASSERT_TRUE(Find("level_win") >= 0 || Find("level_lose") >= 0) << "the level did not end";
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "the runs part at record " << i;
    }
}

// What a match is made of, apart from the times it is played at: the level, the rivals and their
// skills, every question asked and every answer given, who fell.
std::vector<json> MatchMade(const std::vector<json>& trace) {
    std::vector<json> made;
    for (const json& r : trace) {
        const std::string event = r.value("event", "");
        if (event == "daily_started" || event == "skill" || event == "question_changed" ||
            event == "answer_judged" || event == "eliminated" || event == "challenger_changed" ||
            event == "daily_result") {
            json kept = r;
            kept.erase("t");
            kept.erase("frame");
            made.push_back(kept);
        }
    }
    return made;
}

TEST_F(LevelPlay, TheDailyArenaIsTheDaysWhateverTheSeedAndTouchesNoProgress) {
    const json stored = {{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 7}, {"Q3", 1}};
    // The player answers every question right, so the same answers meet the same match.
    const auto play = [&](const std::string& day, int seed) {
        StorePreferences(stored);
        EXPECT_EQ(Run("--seed " + std::to_string(seed) + " --autoplay 1 --until level-end --daily " + day),
                  0);
        EXPECT_GE(Find("daily_started", 0, {{"date", day}}), 0);
        return MatchMade(trace);
    };
    const std::vector<json> first = play("2027-01-02", 1);
    ASSERT_GT(first.size(), 10u);
    const long result = Find("daily_result");
    ASSERT_GE(result, 0);
    EXPECT_EQ(trace[static_cast<std::size_t>(result)]["won"], true);
    EXPECT_EQ(trace[static_cast<std::size_t>(result)]["outlasted"], 4);
    // The counter and the questions' states as they were; the day's result under its own key.
    const json after = StoredPreferences();
    EXPECT_EQ(after.value("CurrentLevel", 0), 7);
    EXPECT_EQ(after.value("Q3", 0), 1);
    for (auto it = after.begin(); it != after.end(); ++it) {
        EXPECT_FALSE(it.key().size() > 1 && it.key()[0] == 'Q' && it.key() != "Q3") << it.key();
    }
    EXPECT_EQ(Find("prefs_set", 0, {{"key", "CurrentLevel"}}), -1);
    EXPECT_EQ(Find("question_state"), -1);
    const std::string kept = after.value("Daily-2027-01-02", "");
    EXPECT_TRUE(kept.starts_with("won 1 outlasted 4 of 4 right ")) << kept;

    const std::vector<json> otherSeed = play("2027-01-02", 9);
    ASSERT_EQ(first.size(), otherSeed.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], otherSeed[i]) << "the two seeds' dailies part at record " << i;
    }
    const std::vector<json> otherDay = play("2027-01-03", 1);
    EXPECT_NE(first, otherDay);
    // Two different days do not even share their first question and rivals.
    const auto asked = [](const std::vector<json>& made) {
        std::vector<json> out;
        for (const json& r : made) {
            if (r["event"] == "question_changed" || r["event"] == "skill") {
                out.push_back(r);
            }
        }
        return out;
    };
    EXPECT_NE(asked(first), asked(otherDay));
}

TEST_F(LevelPlay, TheDailysCardSharesItsLineAndKeepsTheBetterResult) {
    // A better result of the day is kept: this loss leaves it.
    StorePreferences({{"PlayerName", "Tester"},
                      {"PlayerFlag", "UK"},
                      {"Daily-2027-01-02", "won 0 outlasted 3 of 4 right 5"}});
    std::ofstream script(File("share.txt"));
    for (int i = 4; i < 240; ++i) {
        script << i * 0.25 << " key S\n";
    }
    script.close();
    ASSERT_EQ(Run("--seed 2 --autoplay 0 --until level-end --daily 2027-01-02 --input " +
                  File("share.txt").string() +
                  " --screenshot-at daily_result+0.9:" + File("card.png").string()),
              0);
    const long result = Find("daily_result", 0, {{"date", "2027-01-02"}, {"won", false}, {"right", 0}});
    ASSERT_GE(result, 0);
    EXPECT_EQ(StoredPreferences().value("Daily-2027-01-02", ""), "won 0 outlasted 3 of 4 right 5");
    std::ifstream in(File("out.txt"));
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const long started = Find("daily_started");
    ASSERT_GE(started, 0);
    const std::string scene = trace[static_cast<std::size_t>(started)]["scene"];
    const std::string kind = scene == "LevelGate" ? "gate" : scene == "LevelIce" ? "ice" : "catapult";
    const int outlasted = trace[static_cast<std::size_t>(result)]["outlasted"];
    const std::string line = "Brainfall 2027-01-02 \u00b7 the " + kind + " \u00b7 outlasted " +
                             std::to_string(outlasted) + " of 4 \u00b7 \u2717";
    EXPECT_NE(out.find("Copied: " + line), std::string::npos) << out;
    EXPECT_EQ(out.find("Tester", out.find("Copied: ")), std::string::npos) << "no personal data in the line";
    EXPECT_NE(Shot("card.png"), nullptr);
}

TEST_F(LevelPlay, TodaysArenaOnAnEndCardLoadsTheDayWithoutMovingTheCounter) {
    StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 2}});
    std::ofstream script(File("today.txt"));
    // D on the lose card, pressed well after it shows, before the bot's Retry.
    for (int i = 8; i < 200; ++i) {
        script << i * 0.25 << " key D\n";
    }
    script.close();
    ASSERT_EQ(Run("--seed 4 --autoplay 0 --frames 700 --input " + File("today.txt").string()), 0);
    const long lose = Find("level_lose");
    ASSERT_GE(lose, 0);
    const long started = Find("daily_started", lose);
    ASSERT_GT(started, lose) << "no daily after the card";
    const std::string scene = trace[static_cast<std::size_t>(started)]["scene"];
    EXPECT_GT(Find("scene_loaded", started, {{"name", scene}}), started);
    EXPECT_EQ(Find("prefs_set", lose, {{"key", "CurrentLevel"}}), -1);
    EXPECT_EQ(StoredPreferences().value("CurrentLevel", 0), 3);
}

// The ice level, at the first launch with a stored name (counter 0 to 1).
class IceLevelPlay : public LevelPlay {
protected:
    void SetUp() override {
        LevelPlay::SetUp();
        StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 0}});
    }
    double Time(long record) const { return trace[static_cast<std::size_t>(record)]["t"].get<double>(); }
};

bool Watery(glm::vec3 c) {
    return c.b > c.r + 0.2f && c.b < 0.7f;
}

bool Icy(glm::vec3 c) {
    return c.r > 0.75f && c.g > 0.8f && c.b > 0.85f;
}

TEST_F(IceLevelPlay, AWrongAnswerShattersThePlayersSlabAndDropsThemIntoTheWater) {
    ASSERT_EQ(Run("--seed 4 --autoplay 0 --until level-end"), 0);
    const long level = Find("scene_loaded", 0, {{"name", "LevelIce"}});
    ASSERT_GE(level, 0);
    const long sprung = Find("platform_activated", level, {{"character", "Tester"}});
    ASSERT_GT(sprung, level);
    EXPECT_EQ(trace[static_cast<std::size_t>(sprung)]["kind"], "IcePlatform");
    EXPECT_GT(Find("sound", sprung, {{"type", "IceBreak"}}), sprung);
    const long lost = Find("level_lose", sprung);
    ASSERT_GT(lost, sprung);
    EXPECT_NEAR(Time(lost) - Time(sprung), 1.5, 0.06);

    // The same run again from the same save, seen before the springing and just before the lose screen.
    const double at = Time(sprung);
    StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 0}});
    ASSERT_EQ(Run("--seed 4 --autoplay 0 --until level-end --screenshot-at " + std::to_string(at - 0.4) +
                  ":" + File("before.png").string() + " --screenshot-at " + std::to_string(at + 1.4) + ":" +
                  File("sunk.png").string()),
              0);
    const long replayed = Find("platform_activated", Find("scene_loaded", 0, {{"name", "LevelIce"}}),
                               {{"character", "Tester"}});
    ASSERT_GE(replayed, 0);
    ASSERT_EQ(Time(replayed), at) << "the replay differs";
    const auto before = Shot("before.png");
    const auto sunk = Shot("sunk.png");
    ASSERT_TRUE(before && sunk);
    const glm::vec3 body{0.95f, 0.45f, 0.30f};
    const int x = before->Width() / 2;
    int bodyRow = 0;
    for (int row = 100; row < before->Height() - 100 && bodyRow == 0; row += 2) {
        if (glm::length(Sample(*before, x, row) - body) < 0.15f) {
            bodyRow = row;
        }
    }
    ASSERT_GT(bodyRow, 0) << "no contestant in the middle of the screen";
    // The slab: the first icy pixels below the body.
    int slabRow = 0;
    for (int row = bodyRow; row < before->Height() - 100 && slabRow == 0; row += 2) {
        if (Icy(Sample(*before, x, row))) {
            slabRow = row + 6;
        }
    }
    ASSERT_GT(slabRow, 0) << "no slab under the contestant";
    EXPECT_GT(glm::length(Sample(*sunk, x, bodyRow) - body), 0.3f) << "the player still stands there";
    EXPECT_TRUE(Watery(Sample(*sunk, x, slabRow))) << "no open water where the slab was";
}

TEST_F(IceLevelPlay, RightAnswersShatterEveryOpponentsSlabAndWinTheLevel) {
    ASSERT_EQ(Run("--seed 5 --autoplay 1 --until level-end"), 0);
    const long level = Find("scene_loaded", 0, {{"name", "LevelIce"}});
    ASSERT_GE(level, 0);
    const long won = Find("level_win", level);
    ASSERT_GT(won, level) << "the level was not won";
    EXPECT_EQ(Find("level_lose", level), -1);
    EXPECT_EQ(Count("eliminated", level, won), 4);
    EXPECT_EQ(Count("platform_activated", level, won), 4);
    for (long i = Find("eliminated", level); i >= 0 && i < won; i = Find("eliminated", i + 1)) {
        const std::string name = trace[static_cast<std::size_t>(i)]["name"];
        const long sprung = Find("platform_activated", i, {{"character", name}});
        ASSERT_GT(sprung, i) << name;
        EXPECT_EQ(trace[static_cast<std::size_t>(sprung)]["kind"], "IcePlatform");
        // The turn moves on 2 s after the ice breaks.
        const long handedOn = Find("next_challenger_requested", sprung, {{"by", name}});
        ASSERT_GT(handedOn, sprung);
        EXPECT_NEAR(Time(handedOn) - Time(sprung), 2.0, 0.06);
    }
}

// Where the pause menu's controls are at 540 x 960, in window points.
constexpr const char* CornerButton = "496 90";
constexpr const char* ResumeButton = "270 349";
constexpr const char* QuitButton = "270 691";

// Game time of the first record of event after the first that matches after, or -1.
double TimeOf(const std::vector<json>& records, const std::string& event,
              const json& fields = json::object()) {
    for (const json& r : records) {
        bool match = r.value("event", "") == event;
        for (auto it = fields.begin(); match && it != fields.end(); ++it) {
            match = r.contains(it.key()) && r[it.key()] == it.value();
        }
        if (match) {
            return r["t"].get<double>();
        }
    }
    return -1.0;
}

// The match as game time counts it: every record but the pause's own, without its frame number.
std::vector<json> MatchInGameTime(const std::vector<json>& records) {
    std::vector<json> match;
    for (json r : records) {
        if (r["event"] != "paused" && r["event"] != "resumed") {
            r.erase("frame");
            match.push_back(std::move(r));
        }
    }
    return match;
}

TEST_F(LevelPlay, LongPausesInTheMiddleOfTurnsChangeNoneOfTheMatchTimings) {
    const auto play = [this](const std::string& script) {
        StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 2}});
        std::string arguments = "--seed 5 --autoplay 1 --until level-end";
        if (!script.empty()) {
            std::ofstream(File("pauses.txt")) << script;
            arguments += " --input " + File("pauses.txt").string();
        }
        EXPECT_EQ(Run(arguments), 0);
        return trace;
    };
    const std::vector<json> reference = play("");
    ASSERT_GE(TimeOf(reference, "level_win"), 0.0) << "the reference run did not win";
    // The player's question, the player's tap (judged 1 s later), an opponent's question (answered
    // after 3 s of thinking).
    const double playerQuestion = TimeOf(reference, "question_changed");
    const double tap = TimeOf(reference, "player_answer");
    double opponentQuestion = -1.0;
    for (std::size_t i = 0; i < reference.size() && opponentQuestion < 0.0; ++i) {
        if (reference[i]["event"] == "challenger_changed" && reference[i]["is_player"] == false) {
            opponentQuestion =
                TimeOf({reference.begin() + static_cast<long>(i), reference.end()}, "question_changed");
        }
    }
    ASSERT_TRUE(playerQuestion >= 0.0 && tap > playerQuestion && opponentQuestion > tap);
    int right = 0;
    for (const json& r : reference) {
        if (r["event"] == "question_changed") {
            right = r["right"].get<int>();
            break;
        }
    }
    ASSERT_GE(right, 1);

    // Script times count the run's clock, which runs ahead of game time by every pause so far.
    // Mid-frame moments, so each lands in one frame for sure.
    const double a = tap - 0.175;
    const double b = tap + 0.325 + 20.0;
    const double c = opponentQuestion + 1.525 + 20.0 + 30.0;
    // The lower wrong answer is tapped (its row shows below the menu's card), the other is keyed.
    const int tapped = right == 3 ? 2 : 3;
    const int keyed = 6 - right - tapped;
    const float tappedY = 705.0f + 96.0f * static_cast<float>(tapped - 1);
    std::ostringstream script;
    // The answers on show, just before the player's tap: the corner button, a tap and a key on
    // wrong answers behind the menu, then "Resume" 20 s later.
    script << a << " tap " << CornerButton << "\n"
           << a + 2.0 << " tap 270 " << tappedY << "\n"
           << a + 3.0 << " key " << keyed << "\n"
           << a + 20.0 << " tap " << ResumeButton
           << "\n"
           // Between the player's tap and its judgement: Escape for 30 s.
           << b << " key Escape\n"
           << b + 30.0
           << " key Escape\n"
           // In the middle of an opponent's thinking: the back key, then Escape 20 s later.
           << c << " key Back\n"
           << c + 20.0 << " key Escape\n";
    const std::vector<json> paused = play(script.str());

    std::vector<std::size_t> pauses;
    for (std::size_t i = 0; i < paused.size(); ++i) {
        if (paused[i]["event"] == "paused") {
            pauses.push_back(i);
        }
    }
    ASSERT_EQ(pauses.size(), 3u);
    const double expectedLength[] = {20.0, 30.0, 20.0};
    for (std::size_t k = 0; k < pauses.size(); ++k) {
        SCOPED_TRACE("pause " + std::to_string(k + 1));
        const json& start = paused[pauses[k]];
        ASSERT_LT(pauses[k] + 1, paused.size());
        // Nothing at all happens in the match while it is paused.
        const json& end = paused[pauses[k] + 1];
        ASSERT_EQ(end["event"], "resumed");
        EXPECT_EQ(end["t"], start["t"]) << "game time moved during the pause";
        EXPECT_NEAR((end["frame"].get<double>() - start["frame"].get<double>()) * 0.05, expectedLength[k],
                    0.051);
    }
    const double pausedAt[] = {paused[pauses[0]]["t"].get<double>(), paused[pauses[1]]["t"].get<double>(),
                               paused[pauses[2]]["t"].get<double>()};
    EXPECT_TRUE(pausedAt[0] > playerQuestion && pausedAt[0] < tap) << "not before the player's tap";
    EXPECT_TRUE(pausedAt[1] > tap && pausedAt[1] < tap + 1.0) << "not between the tap and its judgement";
    EXPECT_TRUE(pausedAt[2] > opponentQuestion && pausedAt[2] < opponentQuestion + 3.0)
        << "not in the opponent's thinking";

    // Counted in game time, the paused run is the reference run, record for record.
    const std::vector<json> expected = MatchInGameTime(reference);
    const std::vector<json> actual = MatchInGameTime(paused);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "the runs part at record " << i;
    }
}

TEST_F(LevelPlay, EscapeOnTheStartScreenAsksAndQuitLeaves) {
    // A first launch: the title would go on to the name screen at about 3.5 s.
    std::ofstream(File("quit.txt")) << "1.0 key Escape\n"
                                       "6.0 tap "
                                    << QuitButton << "\n";
    ASSERT_EQ(Run("--seed 3 --input " + File("quit.txt").string() +
                  " --screenshot-at 5:" + File("menu.png").string()),
              0);
    std::ifstream out(File("out.txt"));
    const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Quit: leaving the game"), std::string::npos) << log;
    const long paused = Find("paused", 0, {{"scene", "Start"}});
    ASSERT_GE(paused, 0);
    EXPECT_NEAR(trace[static_cast<std::size_t>(paused)]["t"].get<double>(), 1.0, 0.06);
    EXPECT_EQ(Find("scene_loaded", 0, {{"name", "Name"}}), -1) << "the title went on behind the menu";
    EXPECT_EQ(Find("resumed"), -1);

    // The menu's cream card over the dimmed title.
    const auto shot = Shot("menu.png");
    ASSERT_NE(shot, nullptr);
    const glm::vec3 card = Sample(*shot, 80, 480);
    EXPECT_GT(card.r, 0.9f);
    EXPECT_GT(card.g, 0.9f);
    const glm::vec3 shade = Sample(*shot, 20, 900);
    EXPECT_LT(shade.r + shade.g + shade.b, 1.5f) << "the game behind the menu is not dimmed";
}

// The pause menu's tiles under Language at 540 x 960.
constexpr const char* MistakesTile = "181 883";
constexpr const char* NameAndFlagTile = "359 883";

TEST_F(LevelPlay, AMissedAnswerGoesIntoTheNotebookAndTheNotebookChangesNothingOfTheMatch) {
    // The same match with an empty notebook and with a full one (every question of the bank in it).
    std::string full;
    for (int n = 1; n <= 50; ++n) {
        full += (n > 1 ? "," : "") + std::to_string(n) + ":" + std::to_string(n % 3 + 1) + ":" +
                (n % 2 ? "1" : "0");
    }
    const auto play = [this](const json& notebook) {
        json values = {{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 2}};
        if (!notebook.is_null()) {
            values["Mistakes"] = notebook;
        }
        StorePreferences(values);
        EXPECT_EQ(Run("--seed 5 --autoplay 0 --until level-end"), 0);
        std::vector<json> match;
        for (json r : trace) {
            if (!(r["event"] == "prefs_set" && r["key"] == "Mistakes")) {
                match.push_back(std::move(r));
            }
        }
        return match;
    };
    const std::vector<json> empty = play(nullptr);
    // The bot missed the player's first question: it is the notebook's one entry, with the answer given.
    long judged = -1;
    for (long i = 0; i < static_cast<long>(trace.size()) && judged < 0; ++i) {
        judged = trace[static_cast<std::size_t>(i)]["event"] == "answer_judged" &&
                         trace[static_cast<std::size_t>(i)]["name"] == "Tester"
                     ? i
                     : -1;
    }
    ASSERT_GE(judged, 0);
    ASSERT_EQ(trace[static_cast<std::size_t>(judged)]["right"], false);
    long asked = -1;
    for (long i = judged; i >= 0 && asked < 0; --i) {
        asked = trace[static_cast<std::size_t>(i)]["event"] == "question_changed" ? i : -1;
    }
    ASSERT_GE(asked, 0);
    const std::string entry =
        std::to_string(trace[static_cast<std::size_t>(asked)]["question"].get<int>()) + ":" +
        std::to_string(trace[static_cast<std::size_t>(judged)]["shown"].get<int>()) + ":0";
    EXPECT_EQ(StoredPreferences().value("Mistakes", ""), entry);
    EXPECT_GT(Find("prefs_set", judged, {{"key", "Mistakes"}, {"value", entry}}), judged);

    EXPECT_EQ(play(full), empty) << "the notebook changed the match";
    const std::string kept = StoredPreferences().value("Mistakes", "");
    EXPECT_EQ(kept.substr(0, entry.size() + 1), entry + ",") << "the newest mistake comes first";
    EXPECT_EQ(std::count(kept.begin(), kept.end(), ','), 49) << "fifty entries at most";
}

TEST_F(LevelPlay, NameAndFlagInThePauseMenuReopensTheNameScreenFilledInAndTheNextLevelUsesWhatIsConfirmed) {
    const struct {
        const char* name;
        std::string changes; // input between the name screen's opening and Return
        std::string storedName;
        std::string storedFlag;
    } cases[] = {
        {"ConfirmedAsItWas", "", "Tester", "UK"},
        {"Changed", "8.0 key Left\n8.5 key SelectAll\n8.7 text Ada\n", "Ada", "ITALY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StorePreferences({{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 2}});
        // The title goes on to the gate level at about 4.5 s.
        // In a level the tile asks first, as Quit does: "Change" where "Leave" is.
        std::ofstream(File("rename.txt"))
            << "6.0 key Escape\n6.5 tap " << NameAndFlagTile << "\n7.0 tap 270 577\n"
            << c.changes << "9.5 key Return\n";
        ASSERT_EQ(Run("--seed 5 --frames 260 --input " + File("rename.txt").string()), 0);

        const long gate = Find("scene_loaded", 0, {{"name", "LevelGate"}});
        const long name = Find("scene_loaded", gate, {{"name", "Name"}});
        ASSERT_GT(name, gate) << "the menu did not open the name screen";
        EXPECT_GT(Find("paused", gate), gate);
        // Both in one write, before the counter moves on, as on a first launch.
        const long storedName = Find("prefs_set", name, {{"key", "PlayerName"}});
        ASSERT_GT(storedName, name);
        const json& first = trace[static_cast<std::size_t>(storedName)];
        const json& second = trace[static_cast<std::size_t>(storedName + 1)];
        EXPECT_EQ(first["value"], c.storedName);
        EXPECT_EQ(second["key"], "PlayerFlag");
        EXPECT_EQ(second["value"], c.storedFlag);
        EXPECT_EQ(second["frame"], first["frame"]);
        const json stored = StoredPreferences();
        EXPECT_EQ(stored.value("PlayerName", ""), c.storedName);
        EXPECT_EQ(stored.value("PlayerFlag", ""), c.storedFlag);
        EXPECT_EQ(stored.value("CurrentLevel", 0), 4);

        // On to the next level, as the name screen goes: its banner and its player carry the name.
        const long ice = Find("scene_loaded", name, {{"name", "LevelIce"}});
        ASSERT_GT(ice, name);
        EXPECT_GT(Find("banner", ice, {{"text", c.storedName + "'s"}}), ice);
        EXPECT_GT(Find("challenger_changed", ice, {{"name", c.storedName}, {"is_player", true}}), ice);
        EXPECT_EQ(Find("paused", name), -1) << "the name screen opened with its menu up";
    }
}

TEST_F(LevelPlay, AHandEditedNotebookIsReportedKeptAsideAndOpensEmpty) {
    StorePreferences(
        {{"PlayerName", "Tester"}, {"PlayerFlag", "UK"}, {"CurrentLevel", 2}, {"Mistakes", "12:2"}});
    std::ofstream(File("notebook.txt")) << "1.0 key Escape\n1.5 tap " << MistakesTile << "\n";
    ASSERT_EQ(Run("--seed 5 --scene LevelGate --frames 60 --input " + File("notebook.txt").string()), 0);

    EXPECT_GE(Find("notebook_page", 0, {{"page", 1}, {"pages", 1}, {"entries", 0}}), 0);
    std::ifstream out(File("out.txt"));
    const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("\"Mistakes\" is not a notebook the game wrote (12:2)"), std::string::npos) << log;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(File("data"))) {
        if (entry.path().filename().string().starts_with("preferences.json.damaged-")) {
            ++kept;
            std::ifstream in(entry.path());
            EXPECT_EQ(json::parse(in).value("Mistakes", ""), "12:2") << "the copy kept aside holds the value";
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(StoredPreferences().value("Mistakes", "?"), "");
    EXPECT_EQ(StoredPreferences().value("PlayerName", ""), "Tester");
}

// The first launch speaks the system's language, later launches keep it whatever the system says
// then, and --lang changes it for good; the banner's record carries its name line as shown.
TEST_F(LevelPlay, TheSystemsLanguageIsTakenAtTheFirstLaunchAndKept) {
    StorePreferences({{"PlayerName", "Zo\u00eb"}});
    ASSERT_EQ(Run("--scene LevelGate --frames 40", "LANGUAGE= LC_ALL= LANG=de_AT.UTF-8"), 0);
    EXPECT_GE(Find("language", 0, {{"code", "de"}}), 0);
    EXPECT_GE(Find("prefs_set", 0, {{"key", "Language"}, {"value", "de"}}), 0);
    EXPECT_GE(Find("banner", 0, {{"text", "Zo\u00eb"}}), 0) << "the German banner's name line is the name";
    EXPECT_EQ(StoredPreferences().value("Language", ""), "de");

    ASSERT_EQ(Run("--scene LevelGate --frames 40", "LANGUAGE= LC_ALL= LANG=fr_FR.UTF-8"), 0);
    EXPECT_GE(Find("language", 0, {{"code", "de"}}), 0);
    EXPECT_EQ(Find("prefs_set", 0, {{"key", "Language"}}), -1) << "nothing to store";

    ASSERT_EQ(Run("--scene LevelGate --frames 40 --lang en", "LANGUAGE= LC_ALL= LANG=fr_FR.UTF-8"), 0);
    EXPECT_GE(Find("banner", 0, {{"text", "Zo\u00eb's"}}), 0);
    EXPECT_EQ(StoredPreferences().value("Language", ""), "en");
    EXPECT_EQ(Run("--lang es --frames 1"), 2) << "a language the game does not speak is a usage error";
}

} // namespace
