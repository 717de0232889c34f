#include "engine/platform/PngFile.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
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

    // Runs the binary at 20 frames a game second; returns its exit code and reads its trace.
    int Run(const std::string& arguments) {
        const std::string command = std::string(BRAINFALL_BINARY) +
                                    " --headless --fixed-dt 0.05 --data-dir " + (_folder / "data").string() +
                                    " --trace " + File("trace.jsonl").string() + " " + arguments + " > " +
                                    File("out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        trace.clear();
        std::ifstream in(File("trace.jsonl"));
        for (std::string line; std::getline(in, line);) {
            trace.push_back(json::parse(line));
        }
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

    // The mean colour of a small square of a screenshot, 0..1 per channel.
    static glm::vec3 Sample(const engine::Image& image, int x, int y) {
        glm::vec3 sum{0.0f};
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const std::uint8_t* p = image.Pixels() + ((y + dy) * image.Width() + (x + dx)) * 4;
                sum += glm::vec3(p[0], p[1], p[2]) / 255.0f;
            }
        }
        return sum / 25.0f;
    }
    std::shared_ptr<engine::Image> Shot(const std::string& name) const {
        std::string error;
        auto image = engine::LoadImageFile(File(name), error);
        EXPECT_NE(image, nullptr) << error;
        return image;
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
    ASSERT_EQ(Run("--seed 5 --autoplay 1 --frames 1500 --screenshot-at 49.5:" + File("win.png").string()), 0);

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
    // The win card's green title and Next button in the middle of the screen.
    EXPECT_TRUE(Greenish(Sample(*shot, 150, 520))) << "no green Next button";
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
    EXPECT_TRUE(Reddish(Sample(*lose, 150, 520))) << "no red Retry button";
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

} // namespace
