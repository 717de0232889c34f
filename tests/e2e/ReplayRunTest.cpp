#include "RunOutput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The end card's replay through the real binary: an autoplayed level run to its outcome, then
// the same run again with a script that asks for the replay and (maybe) ends it.
struct ReplayCase {
    const char* scene;
    const char* accuracy; // "0" loses at the first turn
    bool startByTap;      // the card's button (a finger on the ice, the mouse elsewhere), else the R key
    const char* end;      // "tap", "key" or "" (played to its end)
};

class ReplayRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("brainfall-replay-" + std::to_string(std::random_device{}()));
        fs::create_directories(_folder);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(_folder);
        }
    }
    fs::path File(const std::string& name) const { return _folder / name; }

    // One run at 20 frames a game second in a fresh save folder; its trace, and its output in out.
    std::vector<json> Run(const std::string& name, const std::string& arguments, std::string& out) {
        const fs::path data = File(name + "-data");
        fs::remove_all(data);
        fs::create_directories(data);
        const std::string command = std::string(BRAINFALL_BINARY) +
                                    " --headless --fixed-dt 0.05 --until level-end --seed 4 --data-dir " +
                                    data.string() + " --trace " + File(name + ".jsonl").string() + " " +
                                    arguments + " > " + File(name + ".txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::vector<json> records = run_output::ReadTrace(File(name + ".jsonl"));
        std::ifstream text(File(name + ".txt"));
        std::stringstream all;
        all << text.rdbuf();
        out = all.str();
        return records;
    }

    static const json* Last(const std::vector<json>& records, const std::string& event) {
        const json* found = nullptr;
        for (const json& r : records) {
            if (r.value("event", "") == event) {
                found = &r;
            }
        }
        return found;
    }

    std::shared_ptr<engine::Image> Shot(const std::string& name) const {
        return run_output::LoadShot(File(name));
    }
    static glm::vec3 Sample(const engine::Image& image, int x, int y) {
        return run_output::MeanColour(image, x, y);
    }

private:
    fs::path _folder;
};

class ReplayRun : public ReplayRunFixture, public ::testing::WithParamInterface<ReplayCase> {};
using ReplayKeys = ReplayRunFixture;

// The deep red of the lose card's Retry, or the deep green of the win card's Next.
bool CardButton(glm::vec3 c) {
    const bool red = c.r > 0.6f && c.g < 0.45f && c.b < 0.4f;
    const bool green = c.g > 0.45f && c.r < 0.4f && c.b < 0.5f;
    return red || green;
}

TEST_P(ReplayRun, TheLastFallPlaysAgainAndTheCardComesBackWithTheMatchUntouched) {
    const ReplayCase& c = GetParam();
    const std::string level = std::string("--scene ") + c.scene + " --autoplay " + c.accuracy;
    std::string out;
    const std::vector<json> plain = Run("plain", level, out);
    const json* outcome = Last(plain, "analytics"); // the game-finished report, as the card shows
    const json* fall = Last(plain, "platform_activated");
    ASSERT_TRUE(outcome != nullptr && fall != nullptr);
    const double shown = (*outcome)["t"].get<double>();

    // At 540 x 960 the card's "Replay" button stands at (390, 424), above the card.
    const double start = shown + 0.3;
    std::ofstream script(File("replay.txt"));
    const bool finger = std::string(c.scene) == "LevelIce";
    script << start << (!c.startByTap ? " key R\n" : finger ? " finger-tap 390 424\n" : " tap 390 424\n");
    const std::string end = c.end;
    if (end == "tap") {
        script << start + 2.0 << (finger ? " finger-tap 100 300\n" : " tap 100 300\n");
    } else if (end == "key") {
        script << start + 2.0 << " key Space\n";
    }
    script.close();
    ASSERT_TRUE(script);
    const std::vector<json> replayed =
        Run("replayed",
            level + " --input " + File("replay.txt").string() +
                " --screenshot-at replay_started+1:" + File("during.png").string() +
                " --screenshot-at replay_ended+0.5:" + File("after.png").string(),
            out);

    // The replay is of the last fall, and traced.
    const json* started = Last(replayed, "replay_started");
    const json* ended = Last(replayed, "replay_ended");
    ASSERT_TRUE(started != nullptr && ended != nullptr) << out;
    EXPECT_EQ((*started)["name"], (*fall)["character"]);
    const double startedAt = (*started)["t"].get<double>();
    const double length = (*ended)["t"].get<double>() - startedAt;
    // A tap's press comes a frame after the button's click, which is on its release.
    EXPECT_NEAR(startedAt, start + (c.startByTap ? 0.05 : 0.0), 0.051);
    if (end.empty()) {
        // The fall from half a second before the trap to 3.5 s after, at half speed.
        EXPECT_NEAR(length, 8.0, 0.11);
    } else {
        EXPECT_NEAR(length, 2.0 - (c.startByTap ? 0.05 : 0.0), 0.051);
    }
    // The press that ended it went no further: no card's button took it.
    for (const json& r : replayed) {
        if (r["t"].get<double>() > startedAt) {
            EXPECT_NE(r.value("event", ""), "scene_loaded") << r.dump();
            EXPECT_NE(r.value("event", ""), "prefs_set") << r.dump();
        }
    }
    // The card comes back (the run waits for it to be on show) and only then does the run end.
    EXPECT_NE(out.find("Level over"), std::string::npos) << out;

    // Nothing of the match changed: the same records, the replay's two apart, up to the moment
    // the plain run stopped (the card on show for 1 s); the replayed run goes on after it.
    auto until = [shown](const std::vector<json>& records) {
        std::vector<json> kept;
        for (const json& r : records) {
            const std::string event = r.value("event", "");
            if (event != "replay_started" && event != "replay_ended" && r["t"].get<double>() <= shown + 1.0) {
                kept.push_back(r);
            }
        }
        return kept;
    };
    EXPECT_EQ(until(replayed), until(plain));
    EXPECT_EQ(until(plain).size(), plain.size()); // the whole of the plain run is compared

    // The card out of the way while the fall plays, and back after it.
    const auto during = Shot("during.png");
    const auto after = Shot("after.png");
    ASSERT_TRUE(during && after);
    EXPECT_FALSE(CardButton(Sample(*during, 200, 874)));
    EXPECT_TRUE(CardButton(Sample(*after, 200, 874)));
}

TEST_F(ReplayKeys, RDuringTheMatchReplaysNothingAndChangesNothing) {
    const std::string level = "--scene LevelCatapul --autoplay 0.8";
    std::string out;
    const std::vector<json> plain = Run("plain", level, out);
    ASSERT_NE(Last(plain, "platform_activated"), nullptr);
    // Before the first trap, just after it (a fall recorded, no card) and in the middle of a turn.
    const double fall = (*Last(plain, "platform_activated"))["t"].get<double>();
    std::ofstream script(File("keys.txt"));
    script << "0.5 key R\n" << fall + 0.5 << " key R\n" << fall - 3.0 << " key R\n";
    script.close();
    ASSERT_TRUE(script);
    const std::vector<json> pressed = Run("pressed", level + " --input " + File("keys.txt").string(), out);
    EXPECT_EQ(pressed, plain);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayRun,
                         ::testing::Values(ReplayCase{"LevelGate", "0.8", false, "tap"},
                                           ReplayCase{"LevelIce", "0", true, "key"},
                                           ReplayCase{"LevelCatapul", "0.8", false, ""},
                                           ReplayCase{"LevelGate", "0", true, ""}),
                         [](const ::testing::TestParamInfo<ReplayCase>& param) {
                             const std::string end = *param.param.end != '\0' ? param.param.end : "played";
                             return std::string(param.param.scene) +
                                    (std::string(param.param.accuracy) == "0" ? "Lost" : "Won") +
                                    (param.param.startByTap ? "Tap" : "Key") + "Then" +
                                    (end == "tap"   ? "Tap"
                                     : end == "key" ? "Key"
                                                    : "Played");
                         });

} // namespace
