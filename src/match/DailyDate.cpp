#include "match/DailyDate.h"

#include "engine/core/Random.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

bool ParseDigits(std::string_view text, int& value) {
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return !text.empty();
}

// FNV-1a: a fixed, portable hash, where std::hash may differ between libraries.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::optional<DailyDate> DailyDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    DailyDate date;
    if (!ParseDigits(text.substr(0, 4), date.year) || !ParseDigits(text.substr(5, 2), date.month) ||
        !ParseDigits(text.substr(8, 2), date.day)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year(date.year),
                                          std::chrono::month(static_cast<unsigned>(date.month)),
                                          std::chrono::day(static_cast<unsigned>(date.day))};
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return date;
}

DailyDate DailyDate::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        // No time zone to read: the universal day is the nearest honest answer.
        gmtime_r(&now, &local);
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string DailyDate::Text() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::uint64_t DailyDate::Seed() const {
    return Fnv1a("Brainfall daily " + Text());
}

int DailyDate::LevelIndex(int levelCount) const {
    // Its own stream, apart from the arena's, so that choosing the level draws nothing from it.
    engine::Random pick(Fnv1a("Brainfall daily level " + Text()));
    return pick.Range(0, levelCount);
}
