#pragma once

#include "match/QuestionObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

// One question the player answered wrong.
struct Mistake {
    std::int32_t question = 0; // its asset number: 7 for "Questions/7"
    std::int32_t answered = 0; // the answer the player gave, 1 to 3
    bool rightLater = false;   // the player has answered it right since
    bool operator==(const Mistake&) const = default;
};

// The notebook of the player's mistakes, kept as one text in the preference store: newest first,
// one entry per question, at most MaxEntries. It only reads the player's judged answers: the
// bank's draw and the match never read it.
class MistakeNotebook {
public:
    static constexpr const char* Key = "Mistakes";
    static constexpr std::size_t MaxEntries = 50;
    static constexpr std::int32_t MaxQuestion = 9999;

    // "12:2:0,7:1:1": question, answer given, answered right later (0 or 1), newest first; the
    // empty text is an empty notebook. Anything else (a hand-edited value) is empty.
    static std::optional<std::vector<Mistake>> Decode(std::string_view text);
    static std::string Encode(const std::vector<Mistake>& entries);

    // The notebook as stored. A value the game cannot read is reported, the file kept aside, and
    // the notebook starts empty (written at once, so the report comes once).
    static std::vector<Mistake> Read(engine::PreferenceStore& store);
    // The player's judged answer: a wrong one puts its question first (its older entry goes, and
    // beyond MaxEntries the oldest); a right one marks the question's entry, if it has one. Writes
    // only what changes; a question not loaded from a numbered asset is not noted.
    static void NoteAnswer(engine::PreferenceStore& store, const QuestionObject& question, int answered,
                           bool right);
    // The asset number of a question ("7" is 7), or nothing.
    static std::optional<std::int32_t> QuestionNumberOf(const QuestionObject& question);
};
