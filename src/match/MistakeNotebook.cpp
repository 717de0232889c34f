/*
 * Packs the player's list of mistakes into one short text for the preference store and unpacks it
 * again. Parsing is all or nothing: a single bad field makes the whole text unreadable, and
 * reading then swaps the stored value for an empty notebook. Noting an answer reads the list,
 * edits that copy and compares its text before and after, so an unchanged notebook is not stored
 * again.
 */
#include "match/MistakeNotebook.h"

#include "engine/core/PreferenceStore.h"

#include <algorithm>
#include <charconv>

namespace {

// A whole number of decimal digits only (no sign, no spaces), within [least, most].
std::optional<std::int32_t> Number(std::string_view text, std::int32_t least, std::int32_t most) {
    // Four digits at most cannot overflow, so the result of from_chars needs no check. Leading
    // zeros pass: "007" is 7.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

std::optional<Mistake> DecodeEntry(std::string_view text) {
    const std::size_t first = text.find(':');
    // Without a first colon, second takes over its npos, so one test catches both. A third colon
    // ends up in the last field, where the digit test refuses it.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto question = Number(text.substr(0, first), 1, MistakeNotebook::MaxQuestion);
    const auto answered = Number(text.substr(first + 1, second - first - 1), 1, 3);
    const auto rightLater = Number(text.substr(second + 1), 0, 1);
    if (!question || !answered || !rightLater) {
        return std::nullopt;
    }
    return Mistake{*question, *answered, *rightLater == 1};
}

} // namespace

std::optional<std::vector<Mistake>> MistakeNotebook::Decode(std::string_view text) {
    std::vector<Mistake> entries;
    if (text.empty()) {
        return entries;
    }
    std::size_t from = 0;
    // The bound includes text.size(), so a trailing comma yields one more, empty entry and the
    // text is refused. For "12:2:0,7:1:1", from goes 0, 7, 13 and the loop ends, as 13 is past the
    // length 12.
    while (from <= text.size()) {
        const std::size_t to = std::min(text.find(',', from), text.size());
        const auto entry = DecodeEntry(text.substr(from, to - from));
        // One entry per question and no more than the game keeps: anything else was not written by it.
        if (!entry || entries.size() == MaxEntries ||
            std::any_of(entries.begin(), entries.end(),
                        [&](const Mistake& m) { return m.question == entry->question; })) {
            return std::nullopt;
        }
        entries.push_back(*entry);
        from = to + 1;
    }
    return entries;
}

std::string MistakeNotebook::Encode(const std::vector<Mistake>& entries) {
    std::string text;
    for (const Mistake& m : entries) {
        if (!text.empty()) {
            text += ',';
        }
        text +=
            std::to_string(m.question) + ':' + std::to_string(m.answered) + ':' + (m.rightLater ? '1' : '0');
    }
    return text;
}

std::vector<Mistake> MistakeNotebook::Read(engine::PreferenceStore& store) {
    if (!store.HasKey(Key)) {
        return {};
    }
    // Neither fallback is a notebook; only a value that is no text reads as each of them.
    const std::string text = store.GetString(Key, "?");
    if (auto entries = Decode(text)) {
        return *std::move(entries);
    }
    const bool isText = store.GetString(Key, "!") == text;
    // A value of another kind the store reports itself as the text replaces it.
    if (isText) {
        store.KeepAsideBeforeNextSave(std::string("\"") + Key + "\" is not a notebook the game wrote (" +
                                      text.substr(0, 40) + "); it starts empty");
    }
    store.SetString(Key, "");
    return {};
}

std::optional<std::int32_t> MistakeNotebook::QuestionNumberOf(const QuestionObject& question) {
    return Number(question.AssetName, 1, MaxQuestion);
}

void MistakeNotebook::NoteAnswer(engine::PreferenceStore& store, const QuestionObject& question, int answered,
                                 bool right) {
    const auto number = QuestionNumberOf(question);
    if (!number || answered < 1 || answered > 3) {
        return;
    }
    std::vector<Mistake> entries = Read(store);
    const std::string before = Encode(entries);
    const auto known =
        std::find_if(entries.begin(), entries.end(), [&](const Mistake& m) { return m.question == *number; });
    if (right) {
        // Nothing to mark: a right answer never adds a question, and one already marked stays as
        // it is.
        if (known == entries.end() || known->rightLater) {
            return;
        }
        known->rightLater = true;
    } else {
        if (known != entries.end()) {
            // known is invalid from here on; the insert below puts the question back at the front,
            // unmarked even if it had been answered right since.
            entries.erase(known);
        }
        entries.insert(entries.begin(), Mistake{*number, answered, false});
        // The front is the newest, so cutting the tail drops the oldest: a 51st question pushes
        // out the last entry.
        if (entries.size() > MaxEntries) {
            entries.resize(MaxEntries);
        }
    }
    // The same question missed twice running with the same answer changes nothing to write.
    if (std::string after = Encode(entries); after != before) {
        store.SetString(Key, after);
    }
}
