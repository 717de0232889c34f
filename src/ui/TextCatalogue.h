#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The languages the interface speaks: those of the flags a player can pick.
enum class Language { English, French, German, Italian };
inline constexpr std::array AllLanguages = {Language::English, Language::French, Language::German,
                                            Language::Italian};

// Every text the interface shows, by what it says. The English entries are the game's own wording;
// each language has an entry for every key (a test checks). Placeholders in braces ("{name}") are
// filled in by TextCatalogue::Format; contestants' names are put in as they are, never translated.
enum class TextKey {
    // The title screen.
    TitleTagline,
    // The name screen.
    NameQuestion,
    NameSwipeHint,
    NameCaption,
    NamePlaceholder,
    NameRule,
    NameCut,
    NamePlay,
    // The turn banner: the name line ({name}) and the line under it.
    BannerName,
    BannerTurn,
    // The question panel on an opponent's turn ({name}, {answer}).
    HintWatch,
    HintAnswered,
    HintItWas,
    HintItWasPicture,
    // The corner pills ({n}: the level; {n} of {m} still in).
    HudLevel,
    HudStanding,
    // The end cards ({n}, {m}, {answer}). "One" forms are those a count of one takes.
    WinTitle,
    WinLine,
    WinButton,
    LoseTitle,
    LoseLine,
    LoseButton,
    LoseAnswer,
    LoseAnswerPicture,
    SummaryOutlastedAll,
    SummaryOutlastedAllOne,
    SummaryOutlasted,
    SummaryOutlastedOfOne,
    SummaryRightAnswers,
    SummaryRightAnswersOne,
    // The pause menu.
    PauseTitle,
    MenuTitle,
    Resume,
    Music,
    Sounds,
    SwitchOn,
    SwitchOff,
    Quit,
    LeaveQuestion,
    KeepPlaying,
    Leave,
    LanguageRow,
    // This language's name, in itself ("Deutsch").
    LanguageName,
    // The notices ({reason}: the system's own words, as the log has them).
    NoticeCannotSave,
    NoticeQuestionsBroken,
    // The replay, the daily arena, the notebook of mistakes and the name change.
    Replay,
    TodaysArena,
    Share,
    Copied,
    Mistakes,
    NameAndFlag,
    YourAnswer,
    RightAnswer,
    AnsweredRightLater,
    NoMistakesYet,
    Back,
    DailyOutlasted,
    // The pause menu's question before a level is left for the name screen, and its button.
    NameChangeQuestion,
    Change,
};
inline constexpr std::size_t TextKeyCount = static_cast<std::size_t>(TextKey::Change) + 1;

// One language's entry for a key.
struct TextEntry {
    TextKey key;
    std::string_view text;
};

// One language's texts. A catalogue is a view of static tables: cheap to get, never changed.
class TextCatalogue {
public:
    // The catalogue of a language.
    static const TextCatalogue& For(Language language);

    Language Lang() const { return _language; }
    // The entry for key; nothing when the language has none.
    std::optional<std::string_view> TryGet(TextKey key) const;
    // The entry for key, or the English one where this language has none.
    std::string_view Get(TextKey key) const;
    // Get(key) with every "{name}" replaced by its value; unknown placeholders stay as written.
    std::string Format(TextKey key,
                       const std::vector<std::pair<std::string_view, std::string>>& values) const;
    // The form for count: one where the language says so (French takes it for 0 as well), else
    // many; "{n}" is replaced by count unless values give it.
    std::string Counted(TextKey one, TextKey many, int count,
                        std::vector<std::pair<std::string_view, std::string>> values = {}) const;

    // Every entry as written, in table order (a key written twice shows twice): what a test reads.
    const std::vector<TextEntry>& Entries() const { return _entries; }

    TextCatalogue(Language language, std::vector<TextEntry> entries);

private:
    Language _language;
    std::vector<TextEntry> _entries;
    std::array<std::optional<std::string_view>, TextKeyCount> _byKey{};
};

// The language's code in the save and on the command line: "en", "fr", "de", "it".
std::string_view LanguageCode(Language language);
// The language of a code as stored ("fr"); nothing for any other text.
std::optional<Language> LanguageFromCode(std::string_view code);
// The language of a locale as systems name them ("fr_CH.UTF-8", "de-AT", "it"); nothing when the
// game does not speak it.
std::optional<Language> LanguageOfLocale(std::string_view locale);
// The first of the system's preferred locales the game speaks, else English.
Language PreferredLanguage(const std::vector<std::string>& locales);
