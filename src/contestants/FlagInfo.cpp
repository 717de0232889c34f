/*
 * Turns a flag type into its text name by table lookup.
 */
#include "contestants/FlagInfo.h"

#include <array>

std::string_view FlagTypeName(FlagType type) {
    // Indexed by enumerator value, so the order must match FlagType.
    static constexpr std::array<std::string_view, FlagTypeCount> names{"FRANCE", "GERMAN", "ITALY", "UK",
                                                                       "USA"};
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < FlagTypeCount ? names[static_cast<std::size_t>(index)] : std::string_view();
}
