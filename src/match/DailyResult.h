#pragma once

#include "match/DailyDate.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class PreferenceStore;
} // namespace engine

// How a daily arena went for the player; one per day is kept, the best.
struct DailyResult {
    bool won = false;
    int outlasted = 0; // rivals who fell before the player did (all of them on a win)
    int rivals = 0;
    int right = 0; // the player's right answers

    // Better than other: a win, then more rivals outlasted, then more right answers.
    bool BetterThan(const DailyResult& other) const;

    // The stored text, "won 1 outlasted 4 of 4 right 3": the store keeps whole numbers and texts.
    std::string Encode() const;
    // The stored text back; nothing for a text the game did not write.
    static std::optional<DailyResult> Decode(std::string_view text);

    // "Brainfall 2027-01-02 · the ice · outlasted 4 of 4 · ✓✓✓": a mark for each right answer
    // and a cross for the miss that lost. Nothing about the player (no name, no flag).
    std::string ShareLine(const DailyDate& date, std::string_view levelKind) const;

    friend bool operator==(const DailyResult&, const DailyResult&) = default;
};

// The store's key of a day's result: "Daily-2027-01-02".
std::string DailyResultKey(const DailyDate& date);

// The day's kept result; nothing when there is none. A value the game cannot read (another kind,
// a hand-edited text) is reported once and the save kept aside before it is replaced.
std::optional<DailyResult> StoredDailyResult(engine::PreferenceStore& store, const DailyDate& date);

// Keeps result as the day's when it is the first or better than the kept one; true if it was kept.
bool KeepDailyResult(engine::PreferenceStore& store, const DailyDate& date, const DailyResult& result);
