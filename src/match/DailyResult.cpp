/*
 * Ranks a day's results, turns them into stored text and back, and words the line a player can
 * share. KeepDailyResult reads the day's kept text through StoredDailyResult and writes the new
 * one only when nothing readable is there or BetterThan prefers it. Encode and Decode must change
 * together, since Decode checks the labels and their order word by word.
 */
#include "match/DailyResult.h"

#include "engine/core/NumberText.h"
#include "engine/core/PreferenceStore.h"

#include <algorithm>
#include <tuple>
#include <vector>

// Tuples compare from the left, so a win with 0 right answers beats a loss with 9. Equal results
// are not better, so a tie leaves the kept one in place.
bool DailyResult::BetterThan(const DailyResult& other) const {
    return std::tuple(won, outlasted, right) > std::tuple(other.won, other.outlasted, other.right);
}

std::string DailyResult::Encode() const {
    return "won " + std::to_string(won ? 1 : 0) + " outlasted " + std::to_string(outlasted) + " of " +
           std::to_string(rivals) + " right " + std::to_string(right);
}

std::optional<DailyResult> DailyResult::Decode(std::string_view text) {
    // Eight words, single spaces, each number whole: a hand-edited "4x" or a missing word is not
    // a result the game wrote.
    std::vector<std::string_view> words;
    // The bound is inclusive so that empty text or a trailing space yields an empty last word,
    // which the checks below refuse. "won 1" gives "won" at 0, then "1" at 4, and ends with at =
    // 6.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, space - at));
        at = space + 1;
    }
    constexpr std::string_view Labels[] = {"won", "outlasted", "of", "right"};
    int values[4] = {};
    if (words.size() != 8) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (words[2 * i] != Labels[i] || !engine::ParseNumberText(words[2 * i + 1], values[i]) ||
            values[i] < 0) {
            return std::nullopt;
        }
    }
    // More rivals than any level seats is a hand-edited value, not a result.
    constexpr int MaxRivals = 100;
    const DailyResult result{values[0] == 1, values[1], values[2], values[3]};
    // A first number of 2 would pass as a loss through the comparison with 1 above, so it is
    // refused here.
    if (values[0] > 1 || result.rivals > MaxRivals || result.outlasted > result.rivals ||
        (result.won && result.outlasted != result.rivals)) {
        return std::nullopt;
    }
    return result;
}

std::string DailyResult::ShareLine(const DailyDate& date, std::string_view levelKind) const {
    std::string marks;
    for (int i = 0; i < right; ++i) {
        marks += "\u2713";
    }
    if (!won) {
        marks += "\u2717";
    }
    return "Brainfall " + date.Text() + " \u00b7 the " + std::string(levelKind) + " \u00b7 outlasted " +
           std::to_string(outlasted) + " of " + std::to_string(rivals) +
           (marks.empty() ? "" : " \u00b7 " + marks);
}

std::string DailyResultKey(const DailyDate& date) {
    return "Daily-" + date.Text();
}

std::optional<DailyResult> StoredDailyResult(engine::PreferenceStore& store, const DailyDate& date) {
    const std::string key = DailyResultKey(date);
    // Asked first so that a day never played is not reported as unusable.
    if (!store.HasKey(key)) {
        return std::nullopt;
    }
    // A number where the text belongs reads as the fallback, which Decode refuses too.
    const std::optional<DailyResult> kept = DailyResult::Decode(store.GetString(key, "?"));
    if (!kept) {
        store.ReportUnusable(key, "not a daily result the game wrote; the day counts as not yet played");
    }
    return kept;
}

bool KeepDailyResult(engine::PreferenceStore& store, const DailyDate& date, const DailyResult& result) {
    const std::optional<DailyResult> kept = StoredDailyResult(store, date);
    if (kept && !result.BetterThan(*kept)) {
        return false;
    }
    store.SetString(DailyResultKey(date), result.Encode());
    return true;
}
