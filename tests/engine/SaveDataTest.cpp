#include "TestEngine.h"
#include "engine/core/PreferenceStore.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path().filename());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(PreferenceStore, ValuesSurviveARestart) {
    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    {
        engine::Log log;
        log.SetEcho(false);
        engine::PreferenceStore store(file, log);
        EXPECT_FALSE(store.HasKey("CurrentLevel"));
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0);
        store.SetInt("CurrentLevel", 3);
        store.SetString("PlayerName", "Zoë’s");
        store.SetString("Empty", "");
    }
    engine::Log log;
    log.SetEcho(false);
    engine::PreferenceStore store(file, log);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(store.GetString("PlayerName"), "Zoë’s");
    EXPECT_TRUE(store.HasKey("Empty"));
    // A key of the other kind reads as absent.
    EXPECT_EQ(store.GetInt("PlayerName", -1), -1);
    EXPECT_EQ(store.GetString("CurrentLevel", "none"), "none");
    EXPECT_TRUE(log.Lines().empty());
    // Nothing but the file itself is left behind by the atomic writes.
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::filesystem::path>{"preferences.json"}));
}

TEST(PreferenceStore, DamagedFileIsReportedOnceKeptAsideAndDefaultsUsed) {
    const std::string damaged[] = {"{\"CurrentLevel\": 4", "[1, 2]", std::string("\0\x01\x02", 3)};
    for (const auto& contents : damaged) {
        TempFolder folder;
        const auto file = folder.Path() / "preferences.json";
        std::ofstream(file, std::ios::binary) << contents;

        engine::Log log;
        log.SetEcho(false);
        engine::PreferenceStore store(file, log);
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("damaged"), std::string::npos);

        store.SetInt("CurrentLevel", 1);
        const auto files = FilesIn(folder.Path());
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0], "preferences.json");
        EXPECT_EQ(files[1].string().rfind("preferences.json.damaged-", 0), 0u);
        EXPECT_EQ(ReadFile(folder.Path() / files[1]), contents);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST(PreferenceStore, UnwritableFolderKeepsValuesInMemoryAndReportsOnce) {
    TempFolder folder;
    // A file where the save folder should be: every write fails.
    std::ofstream(folder.Path() / "blocked") << "x";
    engine::Log log;
    log.SetEcho(false);
    engine::PreferenceStore store(folder.Path() / "blocked" / "preferences.json", log);
    store.SetInt("CurrentLevel", 1);
    store.SetInt("CurrentLevel", 2);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 2);
    EXPECT_EQ(log.Count("Could not save preferences"), 1u);
}

TEST(Analytics, EventsAreAppendedAsJsonLinesAndKept) {
    TempFolder folder;
    auto engine = MakeTestEngine(folder.Path());
    engine->GetAnalytics().GameStarted("12");
    engine->GetAnalytics().GameFinished(true, 1.0f);

    const auto& events = engine->GetAnalytics().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].values["level"], "12");
    EXPECT_EQ(events[1].values["level_completed"], true);

    const auto lines = ReadJsonLines(folder.Path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["values"]["score"], 1.0);
}
