/*
 * Checks the game's texts in its languages, from the catalogue up to the labels on screen. The
 * catalogue tests compare the other languages with English, then cover filling in names and counts
 * and matching system locales. The settings tests run in a MatchWorld, whose restarts stand for
 * later launches, and follow a language through the stored preference, the trace and the log. The
 * last one checks that labels already showing a text change with the language.
 */
#include "MatchWorld.h"
#include "engine/ui/TextLabel.h"
#include "ui/LanguageSettings.h"
#include "ui/LocalisedText.h"
#include "ui/TextCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The placeholders a text fills in: "{n} of {m}" gives n and m.
std::set<std::string> Placeholders(std::string_view text) {
    std::set<std::string> names;
    // The search resumes just after the last opening brace, so a brace that is never closed adds
    // no name and cannot stall the loop. A name used twice counts once, as the result is a set.
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close != std::string_view::npos) {
            names.insert(std::string(text.substr(open + 1, close - open - 1)));
        }
    }
    return names;
}

// Each language has every key exactly once, none empty, filling in what the English one fills in
// (a count of one may be said in words: "ton rival").
TEST(TextCatalogue, EveryLanguageSaysEveryTextOnceWithTheSamePlaceholders) {
    const TextCatalogue& english = TextCatalogue::For(Language::English);
    for (Language language : AllLanguages) {
        SCOPED_TRACE(std::string(LanguageCode(language)));
        const TextCatalogue& texts = TextCatalogue::For(language);
        EXPECT_EQ(texts.Lang(), language);
        // Counted by key, so that a text given twice shows as 2. Looking up an absent key below
        // creates a 0, so a missing text fails the same check.
        std::map<TextKey, int> seen;
        for (const TextEntry& entry : texts.Entries()) {
            ++seen[entry.key];
            EXPECT_FALSE(entry.text.empty()) << static_cast<int>(entry.key);
        }
        for (std::size_t k = 0; k < TextKeyCount; ++k) {
            const auto key = static_cast<TextKey>(k);
            EXPECT_EQ(seen[key], 1) << "key " << k << " (\"" << english.Get(key) << "\")";
            const std::optional<std::string_view> text = texts.TryGet(key);
            if (!text) {
                continue;
            }
            std::set<std::string> wanted = Placeholders(english.Get(key));
            // Dropped from both sides, so a translation may write the one as a digit or as a word.
            // Other placeholders in this text must still match.
            if (key == TextKey::SummaryOutlastedAllOne) {
                wanted.erase("n");
            }
            std::set<std::string> given = Placeholders(*text);
            if (key == TextKey::SummaryOutlastedAllOne) {
                given.erase("n");
            }
            EXPECT_EQ(given, wanted) << "key " << k << ": \"" << *text << "\"";
        }
    }
}

// The name "{answer}" comes with a real value for answer, so filling in by repeated replacement
// would give "7 answered" instead of leaving the name alone.
TEST(TextCatalogue, FillsInNamesAsTheyAreAndCountsAsEachLanguageDoes) {
    const TextCatalogue& english = TextCatalogue::For(Language::English);
    EXPECT_EQ(english.Format(TextKey::BannerName, {{"name", "Zoë"}}), "Zoë's");
    // A name is never read as a placeholder, nor translated.
    EXPECT_EQ(english.Format(TextKey::HintAnswered, {{"name", "{answer}"}, {"answer", "7"}}),
              "{answer} answered");
    EXPECT_EQ(TextCatalogue::For(Language::German).Format(TextKey::HintAnswered, {{"name", "Lukas"}}),
              "Lukas hat geantwortet");
    // Zero is where the languages part: French uses the singular for it, while English, German and
    // Italian use the plural.
    const struct {
        Language language;
        int count;
        const char* text;
    } cases[] = {
        {Language::English, 0, "0 right answers"},     {Language::English, 1, "1 right answer"},
        {Language::English, 2, "2 right answers"},     {Language::French, 0, "0 bonne réponse"},
        {Language::French, 1, "1 bonne réponse"},      {Language::French, 2, "2 bonnes réponses"},
        {Language::German, 0, "0 richtige Antworten"}, {Language::German, 1, "1 richtige Antwort"},
        {Language::Italian, 1, "1 risposta giusta"},   {Language::Italian, 0, "0 risposte giuste"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextCatalogue::For(c.language)
                      .Counted(TextKey::SummaryRightAnswersOne, TextKey::SummaryRightAnswers, c.count),
                  c.text);
    }
}

// The match ignores case and whatever follows "_" or "-", but the language part must be the whole
// code: "french" is not taken for "fr".
TEST(TextCatalogue, TakesTheFirstSystemLocaleItSpeaks) {
    const struct {
        const char* locale;
        std::optional<Language> language;
    } cases[] = {
        {"fr_CH.UTF-8", Language::French}, {"de-AT", Language::German}, {"IT", Language::Italian},
        {"en_GB@euro", Language::English}, {"de", Language::German},    {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},         {"es-ES", std::nullopt},     {"", std::nullopt},
        {"french", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
    }
    // The list is in order of preference: "es-ES" and "pt" are passed over and "it-IT" wins before
    // "fr" is reached. With no match, or an empty list, English is the fallback.
    EXPECT_EQ(PreferredLanguage({"es-ES", "pt", "it-IT", "fr"}), Language::Italian);
    EXPECT_EQ(PreferredLanguage({"C"}), Language::English);
    EXPECT_EQ(PreferredLanguage({}), Language::English);
    EXPECT_EQ(LanguageFromCode("de"), Language::German);
    EXPECT_EQ(LanguageFromCode("de-DE"), std::nullopt) << "the save keeps the bare code";
}

// The helpers ask the world for its engine and preferences at each call, so a test holds no
// reference to them across Restart().
class LanguageSettingsTest : public ::testing::Test {
protected:
    engine::Engine& Engine() { return world.Engine(); }
    // The fallback is no language code, so a missing entry cannot be mistaken for a stored one.
    std::string Stored() { return world.Preferences().GetString(LanguageSettings::Key, "(none)"); }
    std::vector<std::string> TracedCodes() {
        std::vector<std::string> codes;
        for (const auto& record : Engine().GetTrace().Events("language")) {
            codes.push_back(record.at("code").get<std::string>());
        }
        return codes;
    }
    std::filesystem::path SaveFile() { return world.Preferences().File(); }

    test_support::MatchWorld world;
};

// The order of precedence is the command line, then the stored code, then the system's list, then
// English. The choice is stored whichever of these it came from, as the next launch shows.
TEST_F(LanguageSettingsTest, TheFirstLaunchTakesTheSystemsLanguageAndLaterLaunchesKeepIt) {
    EXPECT_EQ(LanguageSettings::Current(Engine()), Language::English) << "nothing stored";
    EXPECT_EQ(LanguageSettings::ChooseAtLaunch(Engine(), std::nullopt, {"es-ES", "de-CH", "fr"}),
              Language::German);
    EXPECT_EQ(Stored(), "de");
    EXPECT_EQ(TracedCodes(), std::vector<std::string>{"de"});
    world.Restart();
    EXPECT_EQ(LanguageSettings::ChooseAtLaunch(Engine(), std::nullopt, {"fr-FR"}), Language::German)
        << "kept, whatever the system says now";
    EXPECT_EQ(LanguageSettings::ChooseAtLaunch(Engine(), Language::Italian, {"fr-FR"}), Language::Italian)
        << "the command line's choice wins";
    EXPECT_EQ(Stored(), "it");
    world.Restart();
    // The system list is empty here, so Italian can only come from what the command line's choice
    // stored.
    EXPECT_EQ(LanguageSettings::ChooseAtLaunch(Engine(), std::nullopt, {}), Language::Italian);
    world.Restart();
    // Without the stored code this counts as a first launch again, so the system's list is
    // consulted.
    world.Preferences().DeleteKey(LanguageSettings::Key);
    EXPECT_EQ(LanguageSettings::ChooseAtLaunch(Engine(), std::nullopt, {"C"}), Language::English)
        << "a system that names no language the game speaks";
}

// A hand-edited or foreign value: reported, the file as it was kept aside, English used and
// stored; never a crash.
TEST_F(LanguageSettingsTest, ADamagedStoredLanguageIsReportedKeptAsideAndEnglishUsed) {
    // In turn: an unknown code, the wrong case, an empty string, a number instead of a string, and
    // "fr" followed by a NUL. The last would pass as "fr" if it were compared as a C string.
    for (const char* value : {"\"klingon\"", "\"FR\"", "\"\"", "3", "\"fr\\u0000\""}) {
        SCOPED_TRACE(value);
        // Clears what the previous value left behind, so the count of kept files at the end
        // belongs to this value alone.
        for (const auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path())) {
            std::filesystem::remove(entry.path());
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Restart().
        std::ofstream(SaveFile()) << "{\"Language\": " << value << ", \"PlayerName\": \"Zoë\"}\n";
        world.Restart();
        // The system offers German, yet English is expected: a damaged value is not treated as a
        // first launch.
        EXPECT_EQ(LanguageSettings::ChooseAtLaunch(Engine(), std::nullopt, {"de-DE"}), Language::English);
        EXPECT_EQ(LanguageSettings::Current(Engine()), Language::English);
        EXPECT_EQ(Stored(), "en");
        EXPECT_EQ(world.Preferences().GetString("PlayerName"), "Zoë") << "nothing else lost";
        const auto& lines = Engine().GetLog().Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
            return line.level == engine::LogLevel::Error &&
                   line.text.find("\"Language\"") != std::string::npos;
        })) << "reported";
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path())) {
            if (entry.path().filename().string().starts_with("preferences.json.damaged-")) {
                std::ifstream in(entry.path());
                std::stringstream copy;
                copy << in.rdbuf();
                // The copy must hold the value exactly as written, so it has to be made before
                // "en" replaces it in the save.
                EXPECT_NE(copy.str().find(std::string("\"Language\": ") + value), std::string::npos)
                    << copy.str();
                ++kept;
            }
        }
        EXPECT_EQ(kept, 1) << "the file as it was, kept aside once";
    }
}

// Every label of the scene says its text again in the new language at once, hidden ones too.
TEST_F(LanguageSettingsTest, SettingALanguageChangesEveryTextAtOnceAndTracesIt) {
    Engine().Scenes().Register("Labels", [](engine::Scene& scene) {
        scene.CreateObject("Shown").AddComponent<engine::TextLabel>();
        scene.CreateObject("Hidden").AddComponent<engine::TextLabel>();
    });
    ASSERT_TRUE(Engine().LoadSceneNow("Labels"));
    engine::Scene& scene = Engine().ActiveScene();
    engine::TextLabel& shown = *scene.FindOrNull("Shown")->GetComponent<engine::TextLabel>();
    engine::TextLabel& hidden = *scene.FindOrNull("Hidden")->GetComponent<engine::TextLabel>();
    LocalisedText::Show(shown, TextKey::Resume);
    // Given as a function rather than a finished string, so the text can be made again, numbers
    // included, when the language changes.
    LocalisedText::Show(hidden, [](const TextCatalogue& texts) {
        return texts.Format(TextKey::HudStanding, {{"n", "3"}, {"m", "5"}});
    });
    // Switched off before the change of language, so the French text below shows that inactive
    // labels are reached too.
    hidden.Object().SetActive(false);
    EXPECT_EQ(shown.Text(), "Resume");
    EXPECT_EQ(hidden.Text(), "3 of 5 left");

    LanguageSettings::Set(Engine(), Language::French);
    EXPECT_EQ(shown.Text(), "Reprendre");
    EXPECT_EQ(hidden.Text(), "3/5 en jeu");
    EXPECT_EQ(Stored(), "fr");
    // Exactly one event is expected: showing the labels earlier traced nothing.
    EXPECT_EQ(TracedCodes(), std::vector<std::string>{"fr"});
    LocalisedText::Show(shown, TextKey::Quit);
    EXPECT_EQ(shown.Text(), "Quitter") << "a label given another text says it in the language in force";

    // Feeding the last result back in, four steps must pass through the other three languages and
    // return to French.
    std::vector<Language> cycle{Language::French};
    for (int i = 0; i < 4; ++i) {
        cycle.push_back(LanguageSettings::Next(cycle.back()));
    }
    EXPECT_EQ(cycle, (std::vector<Language>{Language::French, Language::German, Language::Italian,
                                            Language::English, Language::French}));
}

} // namespace
