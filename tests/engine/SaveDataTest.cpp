#include "TestEngine.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolderLock.h"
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

// The values of a save as the game wrote them, without the checksum that guards them.
nlohmann::json SavedValues(const std::filesystem::path& file) {
    nlohmann::json values = nlohmann::json::parse(ReadFile(file));
    values.erase(engine::PreferenceStore::ChecksumKey);
    return values;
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
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string values[] = {deep, "{\"a\": [1, {\"b\": 2}]}", "null", "true", "1.5", "2147483648",
                                  "18446744073709551616", "-2147483649", "1e308",
                                  // What no number type holds, and a text that is not Unicode.
                                  "1e400", "-1e400", std::string(400, '9'), "\"\\ud800\"",
                                  "[\"\\udfff\", 1e999]", "{\"\\ud800\": 1}"};
    for (const auto& value : values) {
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
        EXPECT_TRUE(KeptAside(file).empty()) << "copied before anything is saved";

        store.SetInt("CurrentLevel", 3);
        const auto kept = KeptAside(file);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), original);
        const std::string saved = ReadFile(file);
        EXPECT_LT(saved.size(), 100u);
        EXPECT_EQ(SavedValues(file), nlohmann::json({{"PlayerName", "Ace"}, {"Q1", 1}, {"CurrentLevel", 3}}));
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
        EXPECT_EQ(store.GetInt("CurrentLevel"), 0);
        store.SetInt("CurrentLevel", 1);
        store.SetInt("CurrentLevel", 2);

        EXPECT_EQ(log.Count("\"CurrentLevel\""), 1u);
        const auto kept = KeptAside(file);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), original);
        EXPECT_EQ(SavedValues(file), nlohmann::json({{"CurrentLevel", 2}, {"PlayerName", "Ace"}}));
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

// A key written twice keeps its last value, as any JSON reader does, but the first is the
// player's too: it is reported, and the file kept aside before the first save drops it.
TEST(PreferenceStore, AKeyWrittenTwiceIsReportedAndTheFileKeptAside) {
    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    const std::string original = R"({"CurrentLevel": 50, "PlayerName": "Ace", "CurrentLevel": 5})";
    std::ofstream(file, std::ios::binary) << original;
    engine::Log log = QuietLog();
    engine::PreferenceStore store(file, log);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 5);
    EXPECT_EQ(store.GetString("PlayerName"), "Ace");
    EXPECT_EQ(log.Count("\"CurrentLevel\" appear(s) more than once"), 1u);
    store.SetInt("CurrentLevel", 6);
    const auto kept = KeptAside(file);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), original);
    EXPECT_EQ(SavedValues(file), nlohmann::json({{"CurrentLevel", 6}, {"PlayerName", "Ace"}}));
}

// Every save carries a checksum of its values, so that a change of a bit is found: no single-bit
// flip of a real save loads as other values; older files without a checksum load as they are.
TEST(PreferenceStore, NoBitFlipOfASaveLoadsAsOtherValues) {
    nlohmann::json values = {
        {"CurrentLevel", 57}, {"PlayerName", "Zoë"}, {"PlayerFlag", "UK"}, {"MusicOn", 1}};
    for (int n = 1; n <= 47; ++n) {
        values["Q" + std::to_string(n)] = n % 3 == 0 ? 1 : 0;
    }
    const std::string saved = engine::PreferenceStore::Encode(values);
    ASSERT_TRUE(engine::PreferenceStore::Decode(saved).checksummed);
    ASSERT_EQ(engine::PreferenceStore::Decode(saved).values, values);
    int refused = 0;
    for (std::size_t at = 0; at < saved.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = saved;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            const engine::DecodedPreferences decoded = engine::PreferenceStore::Decode(flipped);
            if (decoded.fault.empty()) {
                ASSERT_EQ(decoded.values, values) << "byte " << at << " bit " << bit;
            } else {
                ++refused;
            }
        }
    }
    EXPECT_GT(refused, 0);
    // A file of an older version, without a checksum.
    const engine::DecodedPreferences older = engine::PreferenceStore::Decode(R"({"CurrentLevel": 57})");
    EXPECT_TRUE(older.fault.empty());
    EXPECT_FALSE(older.checksummed);
    EXPECT_EQ(older.values, nlohmann::json({{"CurrentLevel", 57}}));
}

TEST(PreferenceStore, AChangedValueUnderAChecksumIsDamagedAndKeptAside) {
    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    std::string text = engine::PreferenceStore::Encode({{"CurrentLevel", 50}, {"PlayerName", "Ace"}});
    text.replace(text.find("50"), 2, "18");
    std::ofstream(file, std::ios::binary) << text;
    engine::Log log = QuietLog();
    engine::PreferenceStore store(file, log);
    EXPECT_FALSE(store.HasKey("PlayerName"));
    EXPECT_EQ(log.Count("its checksum does not match its values"), 1u);
    ASSERT_EQ(KeptAside(file).size(), 1u);
    EXPECT_EQ(ReadFile(KeptAside(file)[0]), text);
}

// Indenting adds bytes per key: a save the game read in compact form is written back compact, and
// one that would be too large to read back even so is not written at all.
TEST(PreferenceStore, WhatTheGameWritesItCanReadBack) {
    // 16.68 MB compact, 16.92 MB indented.
    nlohmann::json many = nlohmann::json::object();
    for (int n = 1000000; n < 1060000; ++n) {
        many["k" + std::to_string(n)] = std::string(264, 'x');
    }
    ASSERT_LT(many.dump().size() + 100, engine::PreferenceStore::MaxFileBytes);
    ASSERT_GT(many.dump(2).size(), engine::PreferenceStore::MaxFileBytes);
    const std::string encoded = engine::PreferenceStore::Encode(many);
    EXPECT_LE(encoded.size(), engine::PreferenceStore::MaxFileBytes);
    EXPECT_EQ(engine::PreferenceStore::Decode(encoded).values, many);

    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    engine::Log log = QuietLog();
    engine::PreferenceStore store(file, log);
    store.SetInt("CurrentLevel", 3);
    store.SetString("Huge", std::string(engine::PreferenceStore::MaxFileBytes, 'x'));
    EXPECT_EQ(log.Count("more than the 16777216 the game reads back"), 1u);
    EXPECT_EQ(SavedValues(file), nlohmann::json({{"CurrentLevel", 3}}));
}

// Two games on one folder each write through a temporary: a name of each write's own, so neither
// takes the other's away (nor does anything else left under the old fixed name, a folder included).
TEST(PreferenceStore, SavesNeverShareATemporaryName) {
    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    std::filesystem::create_directories(folder.Path() / "preferences.json.tmp" / "inside");
    std::ofstream(folder.Path() / "preferences.json.tmp-other") << "another writer's";
    engine::Log log = QuietLog();
    engine::PreferenceStore store(file, log);
    store.SetInt("CurrentLevel", 1);
    EXPECT_EQ(log.Count("Could not save"), 0u);
    EXPECT_EQ(SavedValues(file), nlohmann::json({{"CurrentLevel", 1}}));
    EXPECT_EQ(ReadFile(folder.Path() / "preferences.json.tmp-other"), "another writer's");
    // Once the folder's lock is held, a killed run's temporaries are swept; a folder is not ours.
    engine::RemoveStaleTemporaries(file);
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::vector<std::filesystem::path>{"preferences.json", "preferences.json.tmp"}));
}

TEST(DataFolderLock, OneGameAtATimeHoldsAFolder) {
    TempFolder folder;
    engine::DataFolderLockResult first = engine::LockDataFolder(folder.Path() / "data");
    ASSERT_NE(first.lock, nullptr) << first.error;
    const engine::DataFolderLockResult second = engine::LockDataFolder(folder.Path() / "data");
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_NE(second.error.find("another game is running"), std::string::npos);
    first.lock.reset();
    EXPECT_NE(engine::LockDataFolder(folder.Path() / "data").lock, nullptr);
}

// A read-only save is the player's word: read, never replaced, and the player told once that this
// run's progress is not kept.
TEST(PreferenceStore, AReadOnlySaveIsReadButNeverReplaced) {
    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    std::ofstream(file) << R"({"CurrentLevel": 40})";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    engine::Log log = QuietLog();
    engine::PreferenceStore store(file, log);
    std::vector<std::string> told;
    store.SetSaveFailureListener([&told](const std::string& reason) { told.push_back(reason); });
    EXPECT_EQ(store.GetInt("CurrentLevel"), 40);
    store.SetInt("CurrentLevel", 41);
    store.SetInt("CurrentLevel", 42);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 42);
    EXPECT_EQ(ReadFile(file), R"({"CurrentLevel": 40})");
    EXPECT_EQ(log.Count("is read-only"), 1u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("read-only"), std::string::npos);
}

// A link is followed to a regular file, which is saved in place (the link goes on naming it); a
// link to nothing or to anything else is refused for the run, with a message.
TEST(PreferenceStore, ASymbolicLinkIsFollowedToARegularFileOrRefused) {
    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    const auto target = folder.Path() / "elsewhere" / "save.json";
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target) << R"({"CurrentLevel": 7})";
    std::filesystem::create_symlink(target, file);
    {
        engine::Log log = QuietLog();
        engine::PreferenceStore store(file, log);
        store.SetInt("CurrentLevel", 8);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(SavedValues(target), nlohmann::json({{"CurrentLevel", 8}}));

    for (const char* to : {"nothing-here.json", "elsewhere"}) {
        SCOPED_TRACE(to);
        std::filesystem::remove(file);
        std::filesystem::create_symlink(folder.Path() / to, file);
        engine::Log log = QuietLog();
        engine::PreferenceStore store(file, log);
        std::vector<std::string> told;
        store.SetSaveFailureListener([&told](const std::string& reason) { told.push_back(reason); });
        store.SetInt("CurrentLevel", 9);
        EXPECT_EQ(log.Count("is a symbolic link to"), 1u);
        EXPECT_TRUE(std::filesystem::is_symlink(file));
        EXPECT_EQ(told.size(), 1u);
    }
    EXPECT_EQ(SavedValues(target), nlohmann::json({{"CurrentLevel", 8}}));
}

TEST(PreferenceStore, ANameAndItsFlagAreOneWriteHeardInOrder) {
    TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    engine::Log log = QuietLog();
    engine::PreferenceStore store(file, log);
    std::vector<std::string> heard;
    store.SetChangeListener([&](std::string_view key, const nlohmann::json&) {
        heard.emplace_back(key);
        // By the first word of the change, both are on disk.
        EXPECT_EQ(SavedValues(file), nlohmann::json({{"PlayerName", "Zoë"}, {"PlayerFlag", "ITALY"}}));
    });
    store.SetStrings({{"PlayerName", "Zoë"}, {"PlayerFlag", "ITALY"}});
    EXPECT_EQ(heard, (std::vector<std::string>{"PlayerName", "PlayerFlag"}));
}

// A record cut short (a full disk, a kill) must not take the next one with it; a record that
// fails to be written whole is taken back; a link to anything but a regular file is refused.
TEST(Analytics, ARecordCutShortNeverSwallowsTheNext) {
    TempFolder folder;
    const auto file = folder.Path() / "analytics.jsonl";
    std::ofstream(file) << R"({"event":"game_started","values":{"lev)";
    auto engine = MakeTestEngine(folder.Path());
    engine->GetAnalytics().GameStarted("3");
    std::ifstream in(file);
    std::string first;
    std::string second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"({"event":"game_started","values":{"lev)");
    EXPECT_EQ(nlohmann::json::parse(second)["values"]["level"], "3");

    std::string error;
    EXPECT_FALSE(engine::AppendLine("/dev/full", "{}", error));
    const auto pipe = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const auto link = folder.Path() / "link.jsonl";
    std::filesystem::create_symlink(pipe, link);
    EXPECT_FALSE(engine::AppendLine(link, "{}", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
}

// A fault of the game itself shows for a while across scenes; a lasting one (a level that cannot
// go on) until its scene goes; each text once however often it is posted.
TEST(PlayerNotices, ShowForTheirTimeOrTheirSceneAndOnce) {
    engine::PlayerNotices notices;
    notices.Post("Progress cannot be saved: full", 1.0);
    notices.Post("Progress cannot be saved: full", 5.0);
    EXPECT_EQ(notices.Current(1.0 + engine::PlayerNotices::ShowSeconds - 0.01),
              "Progress cannot be saved: full");
    EXPECT_EQ(notices.Current(1.0 + engine::PlayerNotices::ShowSeconds), "");
    notices.Post("broken files", 20.0, true);
    EXPECT_EQ(notices.Current(500.0), "broken files");
    notices.EndScene();
    EXPECT_EQ(notices.Current(500.0), "");
    notices.Post("Progress cannot be saved: full", 600.0);
    EXPECT_EQ(notices.Current(600.0), "") << "said once a run";
}

// Every change the store cannot save reaches the player once a run, through the engine's notices.
TEST(PreferenceStore, ASaveThatCannotBeWrittenIsShownToThePlayerOnce) {
    TempFolder folder;
    std::ofstream(folder.Path() / "blocked") << "x";
    auto engine = MakeTestEngine(folder.Path() / "blocked");
    engine->Preferences().SetInt("CurrentLevel", 1);
    engine->Preferences().SetInt("CurrentLevel", 2);
    const std::string shown = engine->Notices().Current(0.0);
    EXPECT_TRUE(shown.starts_with("Progress cannot be saved: ")) << shown;
    EXPECT_NE(shown.find("blocked"), std::string::npos) << shown;
}
