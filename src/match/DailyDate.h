#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A calendar day, the whole identity of a daily arena: everything about that day's arena comes
// from Seed() alone, so every player meets the same one on the same day.
struct DailyDate {
    int year = 2027;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to the month's last day

    // "2027-01-02": four digits, two, two, and a day the calendar has; nothing for anything else.
    static std::optional<DailyDate> Parse(std::string_view text);
    // Today in the player's own time zone.
    static DailyDate Today();

    // "2027-01-02".
    std::string Text() const;
    // The seed of the day's random stream; the same on every machine.
    std::uint64_t Seed() const;
    // The level the day plays, an index below levelCount (at least 1), from the day alone.
    int LevelIndex(int levelCount) const;

    friend bool operator==(const DailyDate&, const DailyDate&) = default;
};
