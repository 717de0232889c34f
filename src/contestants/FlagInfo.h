#pragma once

#include "engine/ui/Picture.h"

#include <cstdint>
#include <string_view>

// The flags a contestant can carry. The enumerator names are also the flags' text names, as stored
// in a contestant's flag and in the player's saved choice.
enum class FlagType : std::int32_t { FRANCE = 0, GERMAN = 1, ITALY = 2, UK = 3, USA = 4 };

inline constexpr int FlagTypeCount = 5;

// "FRANCE" for FlagType::FRANCE; empty for a value outside the enumeration.
std::string_view FlagTypeName(FlagType type);

// One flag: its type and its picture.
struct FlagInfo {
    FlagType flagType = FlagType::FRANCE;
    engine::Picture flagImage;
};
