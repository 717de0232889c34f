/*
 * Casts each index from 0 to FlagTypeCount - 1 to a FlagType, so values must be contiguous.
 */
#include "scenes/GameFlags.h"

#include <string>

std::vector<FlagInfo> GameFlags() {
    std::vector<FlagInfo> flags;
    for (int i = 0; i < FlagTypeCount; ++i) {
        const auto type = static_cast<FlagType>(i);
        flags.push_back({type, engine::Picture{"Flags/" + std::string(FlagTypeName(type))}});
    }
    return flags;
}
