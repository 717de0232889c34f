/*
 * Checks that preferences survive restarts and that a faulty file is never lost without a report
 * or a copy. Most tests write a file, open a PreferenceStore on it, then compare three things: the
 * values read, the lines in the log, and the files left in the folder. A second store on the same
 * path plays the part of the next launch. Permission tests run in a child process without root
 * rights, and the last test checks the analytics file.
 */
#include "TestEngine.h"
#include "engine/core/PreferenceStore.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    // Copies the raw buffer, so spaces, line ends and NUL bytes survive; the comparisons with
    // damaged contents depend on that.
    text << in.rdbuf();
    return text.str();
}

engine::Log QuietLog() {
    engine::Log log;
    log.SetEcho(false);
    return log;
}

// The files kept aside beside file, oldest name first.
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        // The longer prefix keeps the preferences file itself out of the list.
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged-")) {
            kept.push_back(entry.path());
        }
    }
    // A directory iterator gives no fixed order, so the names are sorted to make the result
    // repeatable.
    std::sort(kept.begin(), kept.end());
    return kept;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Names without their folder, so they can be compared with plain literals.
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
        // The first launch. Store and log end with this block, so the second store can get its
        // values from the file alone.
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
    // Reading a good file writes nothing to the log.
    EXPECT_TRUE(log.Lines().empty());
    // Nothing but the file itself is left behind by the atomic writes.
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::filesystem::path>{"preferences.json"}));
}

TEST(PreferenceStore, DamagedFileIsReportedOnceKeptAsideAndDefaultsUsed) {
    // An object cut short, valid JSON that is not an object, control bytes, and a good object
    // followed by a NUL and more. The explicit lengths are needed because a literal would
    // otherwise end at its first NUL: the last one is 19 + 1 + 19 = 39 characters.
    const std::string damaged[] = {"{\"CurrentLevel\": 4", "[1, 2]", std::string("\0\x01\x02", 3),
                                   // Whatever follows a NUL is part of the file too.
                                   std::string("{\"CurrentLevel\": 4}\0{\"CurrentLevel\": 9}", 39)};
    for (const auto& contents : damaged) {
        TempFolder folder;
        const auto file = folder.Path() / "preferences.json";
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before the store opens the file.
        std::ofstream(file, std::ios::binary) << contents;

        engine::Log log;
        log.SetEcho(false);
        engine::PreferenceStore store(file, log);
        // Nothing is salvaged from a damaged file: the 4 in two of the samples is not used.
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("damaged"), std::string::npos);

        store.SetInt("CurrentLevel", 1);
        const auto files = FilesIn(folder.Path());
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0], "preferences.json");
        // Searching backwards from position 0 can match at the start alone, so this tests for the
        // prefix.
        EXPECT_EQ(files[1].string().rfind("preferences.json.damaged-", 0), 0u);
        EXPECT_EQ(ReadFile(folder.Path() / files[1]), contents);
        // Saving adds no second report.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST(PreferenceStore, DamagedLaunchesInOneSecondKeepEveryCopy) {
    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    const std::vector<std::string> damaged = {"{1", "{2", "{3"};
    for (const auto& contents : damaged) {
        // Each round puts new damage in place of the file, and opening the store must set it aside
        // without any save. The rounds follow each other so fast that a name made from the time in
        // seconds would repeat and overwrite a copy.
        std::ofstream(file, std::ios::binary) << contents;
        engine::Log log = QuietLog();
        engine::PreferenceStore store(file, log);
    }
    std::vector<std::string> kept;
    for (const auto& aside : KeptAside(file)) {
        kept.push_back(ReadFile(aside));
    }
    std::sort(kept.begin(), kept.end());
    // damaged is written in sorted order, so it can be compared directly with the sorted contents.
    EXPECT_EQ(kept, damaged);
}

// Values the game never writes (nested ones, however deep, and numbers that are not ints) are
// dropped with one report; the file as it was is kept aside before the first save replaces it.
TEST(PreferenceStore, ValuesOfOtherKindsAreDroppedAfterTheFileIsKeptAside) {
    // 100000 nested arrays, enough to exhaust the stack of a reader that calls itself for each
    // level.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The numbers lie just outside their limits: 2147483648 and -2147483649 are one beyond a
    // 32-bit int, and 18446744073709551616 is 2^64, one more than an unsigned 64-bit number holds.
    const std::string values[] = {deep,         "{\"a\": [1, {\"b\": 2}]}", "null",        "true", "1.5",
                                  "2147483648", "18446744073709551616",     "-2147483649", "1e308"};
    for (const auto& value : values) {
        // Cut to 30 characters, since the deep value would put 200000 into a failure message.
        SCOPED_TRACE(value.substr(0, 30));
        TempFolder folder;
        const auto file = folder.Path() / "preferences.json";
        const std::string original = "{\"PlayerName\": \"Ace\", \"Q1\": 1, \"x\": " + value + "}";
        std::ofstream(file, std::ios::binary) << original;

        engine::Log log = QuietLog();
        engine::PreferenceStore store(file, log);
        EXPECT_EQ(store.GetString("PlayerName"), "Ace");
        EXPECT_FALSE(store.HasKey("x"));
        ASSERT_EQ(log.Count("\"x\""), 1u);
        // The rest of the file is usable, so unlike a damaged one it is left alone until the first
        // save would replace it.
        EXPECT_TRUE(KeptAside(file).empty()) << "copied before anything is saved";

        store.SetInt("CurrentLevel", 3);
        const auto kept = KeptAside(file);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), original);
        const std::string saved = ReadFile(file);
        // The deep value alone is 200000 characters long, so a short file shows that it was
        // dropped.
        EXPECT_LT(saved.size(), 100u);
        // Compared as parsed JSON, so the order of keys and the spacing do not matter.
        EXPECT_EQ(nlohmann::json::parse(saved),
                  nlohmann::json({{"PlayerName", "Ace"}, {"Q1", 1}, {"CurrentLevel", 3}}));
        EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Error);
    }
}

// A level counter of the wrong kind reads as the fallback; before the game saves its new
// counter over it, the player's file is kept aside and the fault reported once.
TEST(PreferenceStore, CounterOfTheWrongKindIsReportedAndKeptBeforeItIsReplaced) {
    for (const std::string value : {"\"x\"", "null", "true", "1.5", "2147483648", "1e308"}) {
        SCOPED_TRACE(value);
        TempFolder folder;
        const auto file = folder.Path() / "preferences.json";
        const std::string original = "{\"CurrentLevel\": " + value + ", \"PlayerName\": \"Ace\"}";
        std::ofstream(file, std::ios::binary) << original;

        engine::Log log = QuietLog();
        engine::PreferenceStore store(file, log);
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0);
        // Asked twice on purpose: the second read must not add a second report.
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0);
        store.SetInt("CurrentLevel", 1);
        // The second save must not set aside another copy, which by now would hold the store's own
        // output.
        store.SetInt("CurrentLevel", 2);

        EXPECT_EQ(log.Count("\"CurrentLevel\""), 1u);
        const auto kept = KeptAside(file);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), original);
        EXPECT_EQ(nlohmann::json::parse(ReadFile(file)),
                  nlohmann::json({{"CurrentLevel", 2}, {"PlayerName", "Ace"}}));
    }
}

TEST(PreferenceStore, SomethingOtherThanAFileIsReportedWithoutWaitingOnIt) {
    // saves tells whether a save can put an ordinary file in place of what is there.
    struct Case {
        const char* kind;
        std::function<void(const std::filesystem::path&)> make;
        bool saves;
    };
    // The folder gets something inside, so it cannot simply be swapped for a file, while a pipe
    // can.
    const Case cases[] = {
        {"named pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TempFolder folder;
        const auto file = folder.Path() / "preferences.json";
        c.make(file);
        engine::Log log = QuietLog();
        engine::PreferenceStore store(file, log); // a pipe would block a plain open here
        ASSERT_EQ(log.Count(c.kind), 1u);
        store.SetInt("CurrentLevel", 5);
        // Holds in both cases: the value stays in memory even when it cannot be written.
        EXPECT_EQ(store.GetInt("CurrentLevel"), 5);
        if (c.saves) {
            // The pipe itself is gone; the save has put an ordinary file in its place.
            EXPECT_TRUE(std::filesystem::is_regular_file(file));
            EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["CurrentLevel"], 5);
        } else {
            EXPECT_EQ(log.Count("Could not save preferences"), 1u);
        }
    }
}

// File permissions hold only for an ordinary user: as root, the check runs in a child that
// has given up root.
template <class Check> void AsOrdinaryUser(Check check) {
    // EXPECT_EXIT runs the block in a child process, so the test process keeps its rights, and
    // nothing but the exit code comes back. The group is changed before the user, because a
    // process that has given up root may no longer change its group.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                // A code of its own sets a failed change of user apart from a failed check, which
                // gives 1. Both fail the test, as 0 is expected.
                std::_Exit(3);
            }
            std::_Exit(check() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PreferenceStore, AFileThePlayerMayNotReadIsReportedAsSuchAndNeverReplaced) {
    TempFolder folder;
    // Anyone may create and replace files in this folder, so if the file is left alone, that is
    // the store's doing and not the folder's permissions.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    const auto file = folder.Path() / "preferences.json";
    std::ofstream(file) << R"({"CurrentLevel": 40})";
    // Root could still read the file, which is why the check runs as an ordinary user.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    AsOrdinaryUser([&file] {
        engine::Log log;
        engine::PreferenceStore store(file, log);
        store.SetInt("CurrentLevel", 1);
        // The fault must be named as a matter of permission, not damage, and no copy may be made.
        // The new value still counts for this run.
        return log.Count("Permission denied") == 1 && log.Count("damaged") == 0 && KeptAside(file).empty() &&
               store.GetInt("CurrentLevel") == 1;
    });
    // Makes the file readable again, so that the test itself can see that the 40 is still there.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadFile(file), R"({"CurrentLevel": 40})");
}

TEST(PreferenceStore, AFolderThatCannotBeMadeIsReportedWithItsReason) {
    TempFolder folder;
    // Others may list and enter the folder but not write to it, so a child that has given up root
    // cannot make "sub".
    std::filesystem::permissions(
        folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                           std::filesystem::perms::others_exec);
    const auto file = folder.Path() / "sub" / "preferences.json";
    AsOrdinaryUser([&file] {
        engine::Log log;
        engine::PreferenceStore store(file, log);
        store.SetInt("CurrentLevel", 1);
        // The report must give the reason the folder could not be made. "No such file" would be
        // the follow-on error of opening a file in the missing folder, which hides the cause.
        return log.Count("Could not save preferences") == 1 && log.Count("Permission denied") == 1 &&
               log.Count("No such file") == 0;
    });
}

TEST(PreferenceStore, UnwritableFolderKeepsValuesInMemoryAndReportsOnce) {
    TempFolder folder;
    // A file where the save folder should be: every write fails.
    std::ofstream(folder.Path() / "blocked") << "x";
    engine::Log log;
    log.SetEcho(false);
    // The path runs through an ordinary file, so its folder can never be made, not even by root.
    engine::PreferenceStore store(folder.Path() / "blocked" / "preferences.json", log);
    store.SetInt("CurrentLevel", 1);
    store.SetInt("CurrentLevel", 2);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 2);
    // Two saves failed, but one report is enough; the value of the second is still the one read
    // back.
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

    // Read while the engine is still alive, so each event has to reach the file when it happens
    // and not at shutdown.
    const auto lines = ReadJsonLines(folder.Path() / "analytics.jsonl");
    // One line for each event, in the order the events were made, matching the list kept in
    // memory.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["values"]["score"], 1.0);
}
