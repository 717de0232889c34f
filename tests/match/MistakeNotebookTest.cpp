/*
 * Runs the notebook of missed questions against a real preference store on a temporary file.
 * NoteAnswer turns each answer into a change of the one value stored under "Mistakes", Read gives
 * the entries back newest first, and Decode is checked directly on the text form,
 * question:answered:rightLater joined by commas. Each store-backed test builds its own Save, so no
 * entries pass from one test to the next.
 */
#include "match/MistakeNotebook.h"

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::TempFolder;

// The number goes into AssetName as text, the only field set here, so the notebook has to take a
// question's identity from there.
std::shared_ptr<MathQuestion> Question(int number) {
    auto question = std::make_shared<MathQuestion>();
    question->AssetName = std::to_string(number);
    return question;
}

std::vector<std::int32_t> Questions(const std::vector<Mistake>& entries) {
    std::vector<std::int32_t> numbers;
    for (const Mistake& m : entries) {
        numbers.push_back(m.question);
    }
    return numbers;
}

// Binary mode and raw stream iterators keep every byte, whitespace and line ends included, so a
// file can be compared exactly with what was written.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store on a file in a fresh folder, with a log kept off stderr.
struct Save {
    // Member order matters: file is built from folder, and destruction runs in reverse, so the
    // store goes before the log it was given and before the folder holding its file.
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "preferences.json";
    engine::Log log;
    std::unique_ptr<engine::PreferenceStore> store;

    // Empty contents create no file, as on a first launch. Otherwise the temporary stream closes
    // at the end of its statement, so the file is complete before the store is built on it.
    explicit Save(const std::string& contents = {}) {
        log.SetEcho(false);
        if (!contents.empty()) {
            std::ofstream(file, std::ios::binary) << contents;
        }
        store = std::make_unique<engine::PreferenceStore>(file, log);
    }
    // Matches by prefix only, since the rest of the name varies.
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path().filename().string().starts_with("preferences.json.damaged-")) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }
};

TEST(MistakeNotebook, NewestMistakeFirstAndAQuestionMissedAgainMovesToTheFront) {
    Save save;
    for (int number : {4, 9, 17}) {
        MistakeNotebook::NoteAnswer(*save.store, *Question(number), 2, false);
    }
    EXPECT_EQ(Questions(MistakeNotebook::Read(*save.store)), (std::vector<std::int32_t>{17, 9, 4}));

    MistakeNotebook::NoteAnswer(*save.store, *Question(4), 3, false);
    const auto entries = MistakeNotebook::Read(*save.store);
    EXPECT_EQ(Questions(entries), (std::vector<std::int32_t>{4, 17, 9})) << "one entry per question";
    EXPECT_EQ(entries.front().answered, 3) << "the latest answer given";

    // A restart reads the same notebook back from the file.
    engine::Log log;
    log.SetEcho(false);
    // The first store is still alive, so the entries must have reached the file without waiting
    // for its destructor.
    engine::PreferenceStore again(save.file, log);
    EXPECT_EQ(MistakeNotebook::Read(again), entries);
}

TEST(MistakeNotebook, KeepsTheFiftyNewest) {
    Save save;
    for (int number = 1; number <= 53; ++number) {
        MistakeNotebook::NoteAnswer(*save.store, *Question(number), 1, false);
    }
    const auto entries = MistakeNotebook::Read(*save.store);
    ASSERT_EQ(entries.size(), MistakeNotebook::MaxEntries);
    EXPECT_EQ(entries.front().question, 53);
    // With 53 noted and 50 kept, the last entry is 53 - 50 + 1 = 4.
    EXPECT_EQ(entries.back().question, 4) << "1 to 3, the oldest, made room";
}

TEST(MistakeNotebook, ARightAnswerLaterMarksTheEntryAndAMissAfterThatClearsTheMark) {
    Save save;
    MistakeNotebook::NoteAnswer(*save.store, *Question(5), 1, false);
    MistakeNotebook::NoteAnswer(*save.store, *Question(8), 3, false);
    // Answer 2 is right here, but the entry must keep the earlier wrong answer 1 and its place
    // behind 8.
    MistakeNotebook::NoteAnswer(*save.store, *Question(5), 2, true);
    MistakeNotebook::NoteAnswer(*save.store, *Question(30), 2, true); // never missed: not noted
    auto entries = MistakeNotebook::Read(*save.store);
    ASSERT_EQ(Questions(entries), (std::vector<std::int32_t>{8, 5})) << "a right answer keeps the order";
    EXPECT_FALSE(entries[0].rightLater);
    EXPECT_TRUE(entries[1].rightLater);
    EXPECT_EQ(entries[1].answered, 1) << "the wrong answer stays on show";

    MistakeNotebook::NoteAnswer(*save.store, *Question(5), 3, false);
    entries = MistakeNotebook::Read(*save.store);
    EXPECT_EQ(entries.front(), (Mistake{5, 3, false}));
}

TEST(MistakeNotebook, WritesOnlyWhatChangesAndNothingForQuestionsWithoutANumber) {
    Save save;
    std::vector<std::string> written;
    save.store->SetChangeListener(
        [&](std::string_view key, const nlohmann::json&) { written.emplace_back(key); });
    MistakeNotebook::NoteAnswer(*save.store, *Question(6), 2, true);  // not in the notebook
    MistakeNotebook::NoteAnswer(*save.store, *Question(6), 2, false); // noted
    MistakeNotebook::NoteAnswer(*save.store, *Question(6), 2, false); // the same again
    MistakeNotebook::NoteAnswer(*save.store, *Question(6), 1, true);  // marked
    MistakeNotebook::NoteAnswer(*save.store, *Question(6), 1, true);  // marked already
    MathQuestion madeInCode;
    MistakeNotebook::NoteAnswer(*save.store, madeInCode, 2, false);
    // Two writes from six calls: the first miss and the first right answer after it.
    EXPECT_EQ(written, (std::vector<std::string>{"Mistakes", "Mistakes"}));
}

TEST(MistakeNotebook, DecodesOnlyWhatTheGameWrites) {
    // An empty text is a valid empty notebook, distinct from the nullopt that damaged text gives.
    EXPECT_EQ(MistakeNotebook::Decode(""), std::vector<Mistake>{});
    EXPECT_EQ(MistakeNotebook::Decode("12:2:0,7:1:1"), (std::vector<Mistake>{{12, 2, false}, {7, 1, true}}));
    std::string fifty, fiftyOne;
    for (int n = 1; n <= 51; ++n) {
        (n <= 50 ? fifty : fiftyOne) += (n > 1 ? "," : "") + std::to_string(n) + ":1:0";
    }
    EXPECT_TRUE(MistakeNotebook::Decode(fifty).has_value());
    // One bad entry rejects the whole value. Answers run from 1 to 3, the flag is 0 or 1, question
    // numbers start at 1, and signs, spaces, stray commas and repeated questions are refused.
    for (const std::string& damaged :
         std::vector<std::string>{"12", "12:2", "12:2:0,", ",12:2:0", "12:4:0", "12:0:0", "0:1:0", "12:2:2",
                                  "12:2:0:1", "-3:1:0", "+3:1:0", " 3:1:0", "3:1:0 ", "99999:1:0",
                                  "3:1:0,3:2:0", "a:b:c", "3;1;0", fifty + "," + fiftyOne}) {
        EXPECT_FALSE(MistakeNotebook::Decode(damaged).has_value()) << damaged;
    }
}

TEST(MistakeNotebook, ADamagedValueIsReportedOnceKeptAsideAndTheNotebookStartsAgain) {
    // Raw JSON, inner quotes included: two strings that don't decode and a number where a string
    // belongs.
    for (const std::string value : {"\"12:2\"", "\"garbage,,\"", "42"}) {
        SCOPED_TRACE(value);
        const std::string original = "{\"Mistakes\": " + value + ", \"PlayerName\": \"Ace\"}";
        Save save(original);
        EXPECT_TRUE(MistakeNotebook::Read(*save.store).empty());
        // The second read must neither log nor copy the file again.
        EXPECT_TRUE(MistakeNotebook::Read(*save.store).empty());
        MistakeNotebook::NoteAnswer(*save.store, *Question(3), 2, false);

        EXPECT_EQ(save.log.Count("\"Mistakes\""), 1u);
        const auto kept = save.KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), original);
        EXPECT_EQ(MistakeNotebook::Read(*save.store), (std::vector<Mistake>{{3, 2, false}}));
        // Starting the notebook again must leave the other keys in the file alone.
        EXPECT_EQ(save.store->GetString("PlayerName"), "Ace");
    }
}

} // namespace
