// The real binary playing levels, killed with SIGKILL at random moments: after every kill the save
// must parse, hold every key it held before, and its level counter must never have gone back.
// BRAINFALL_KILLS sets the number of kills (10 by default; make crash-test runs 100).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int Kills() {
    const char* text = std::getenv("BRAINFALL_KILLS");
    const int kills = text != nullptr ? std::atoi(text) : 0;
    return kills > 0 ? kills : 10;
}

// Starts the game playing level after level in data; its output goes nowhere. With a script, its
// input is played first (a first launch's name entry).
pid_t Launch(const fs::path& data, unsigned seed, const fs::path& script = {}) {
    const std::string dataDir = data.string();
    const std::string seedText = std::to_string(seed);
    const std::string scriptText = script.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (script.empty()) {
            ::execl(BRAINFALL_BINARY, BRAINFALL_BINARY, "--headless", "--data-dir", dataDir.c_str(),
                    "--autoplay", "0.7", "--seed", seedText.c_str(), "--frames", "100000000",
                    static_cast<char*>(nullptr));
        } else {
            ::execl(BRAINFALL_BINARY, BRAINFALL_BINARY, "--headless", "--data-dir", dataDir.c_str(),
                    "--input", scriptText.c_str(), "--autoplay", "0.7", "--seed", seedText.c_str(),
                    "--frames", "100000000", static_cast<char*>(nullptr));
        }
        std::_Exit(127);
    }
    return pid;
}

json ReadSave(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The store's own reader is not used: the file must be plain, whole JSON to anyone.
    return json::parse(text.str(), nullptr, false);
}

TEST(SaveKill, KilledAtAnyMomentTheSaveIsWholeAndNeverGoesBack) {
    const fs::path data =
        fs::temp_directory_path() / ("brainfall-kill-" + std::to_string(std::random_device{}()));
    fs::create_directories(data);
    const fs::path file = data / "preferences.json";
    std::ofstream(file) << R"({"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": 2})";

    // How long this build takes to reach its first save (a sanitizer build is slower): the kills
    // then come from a little before that moment to a few levels after it.
    json held = ReadSave(file);
    const auto started = std::chrono::steady_clock::now();
    const pid_t first = Launch(data, 1);
    ASSERT_GT(first, 0);
    while (ReadSave(file) == held && std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto firstSaveMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count());
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ASSERT_NE(ReadSave(file), held) << "the game never saved";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("moments drawn with seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(firstSaveMs / 2, firstSaveMs + std::max(600, firstSaveMs));

    held = ReadSave(file);
    const int kills = Kills();
    int advances = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " of " + std::to_string(kills));
        const pid_t pid = Launch(data, static_cast<unsigned>(random()));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the game ended before it was killed";
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        const json save = ReadSave(file);
        ASSERT_TRUE(save.is_object()) << "the save does not parse after the kill";
        for (const auto& [key, value] : held.items()) {
            ASSERT_TRUE(save.contains(key)) << "lost " << key;
        }
        ASSERT_TRUE(save["CurrentLevel"].is_number_integer());
        ASSERT_GE(save["CurrentLevel"].get<int>(), held["CurrentLevel"].get<int>())
            << "the counter went back";
        advances += save["CurrentLevel"] != held["CurrentLevel"] ? 1 : 0;
        held = save;
    }
    // Nothing was ever taken for damaged, and only the file itself (and a temporary a kill
    // may leave mid-write), the lock and the analytics are there.
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "preferences.json" || name.starts_with("preferences.json.tmp-") ||
                    name == "brainfall.lock" || name == "analytics.jsonl")
            << name;
    }
    // Kills came while the game was saving its progress, not only before it began (two thirds or
    // more of the moments lie past the first save; a quarter is asked, so chance does not fail it).
    EXPECT_GE(advances, kills / 4);
    std::cout << "[ kills ] " << kills << " kills, the counter advanced in " << advances << " runs, to "
              << held["CurrentLevel"] << "; first save after " << firstSaveMs << " ms\n";
    if (!HasFailure()) {
        fs::remove_all(data);
    }
}

// A first launch killed around its name entry: a stored name skips the name screen for good, so
// it must never be on disk without the flag the player chose.
TEST(SaveKill, KilledAtTheFirstLaunchTheNameIsNeverSavedWithoutItsFlag) {
    const fs::path root =
        fs::temp_directory_path() / ("brainfall-kill-first-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    const fs::path script = root / "name.txt";
    std::ofstream(script) << "5.0 tap 270 615\n5.2 text Zoë\n5.4 key Right\n6.4 key Return\n";

    // How long this build takes to store the name; the kills then come from well before to after it.
    const fs::path probe = root / "probe";
    fs::create_directories(probe);
    const auto started = std::chrono::steady_clock::now();
    const pid_t first = Launch(probe, 1, script);
    ASSERT_GT(first, 0);
    while (!ReadSave(probe / "preferences.json").contains("PlayerName") &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto nameMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count());
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ASSERT_EQ(ReadSave(probe / "preferences.json").value("PlayerFlag", ""), "GERMAN")
        << "the name was never stored";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("moments drawn with seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(nameMs / 2, nameMs * 3 / 2 + 20);
    const int kills = Kills();
    int named = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " of " + std::to_string(kills));
        const fs::path data = root / std::to_string(kill);
        fs::create_directories(data);
        const pid_t pid = Launch(data, static_cast<unsigned>(random()), script);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        const json save = ReadSave(data / "preferences.json");
        if (save.is_discarded()) {
            ASSERT_FALSE(fs::exists(data / "preferences.json")) << "the save does not parse after the kill";
            continue;
        }
        ASSERT_EQ(save.contains("PlayerName"), save.contains("PlayerFlag")) << save.dump();
        named += save.contains("PlayerName") ? 1 : 0;
    }
    std::cout << "[ kills ] " << kills << " first launches killed, " << named
              << " with the name stored; name after " << nameMs << " ms\n";
    if (!HasFailure()) {
        fs::remove_all(root);
    }
}

// Two games started on one folder at once, killed at random: only one ever plays, so the counter
// never goes back and no save is lost to the other's.
TEST(SaveKill, TwoGamesOnOneFolderNeverUndoEachOther) {
    const fs::path data =
        fs::temp_directory_path() / ("brainfall-kill-two-" + std::to_string(std::random_device{}()));
    fs::create_directories(data);
    const fs::path file = data / "preferences.json";
    std::ofstream(file) << R"({"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": 2})";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("moments drawn with seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(50, 800);
    json held = ReadSave(file);
    const int rounds = std::max(3, Kills() / 3);
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const pid_t a = Launch(data, static_cast<unsigned>(random()));
        const pid_t b = Launch(data, static_cast<unsigned>(random()));
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        for (const pid_t pid : {a, b}) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // The one that found the folder taken left by itself, saying so.
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
                ++refused;
                continue;
            }
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        const json save = ReadSave(file);
        ASSERT_TRUE(save.is_object()) << "the save does not parse after the kill";
        ASSERT_GE(save["CurrentLevel"].get<int>(), held["CurrentLevel"].get<int>())
            << "the counter went back";
        held = save;
    }
    // Each round one of the two left by itself (a slow start may leave both running briefly: the
    // one to take the lock second still leaves before it saves).
    EXPECT_GE(refused, rounds / 2);
    if (!HasFailure()) {
        fs::remove_all(data);
    }
}

} // namespace
