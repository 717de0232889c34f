/*
 * Gives the printable name of a sound type from a table indexed by the enumerator's value.
 */
#include "sound/SoundType.h"

std::string_view SoundTypeName(SoundType type) {
    // Entries must follow the enumerators' order: index 3 has to be "Flop".
    static constexpr std::array<std::string_view, SoundTypeCount> names = {
        "QuestionAnswered", "SuccessfulAnswer", "FailAnswer",    "Flop",
        "IceBreak",         "CatapulActive",    "Scream",        "ShowQuestion",
        "ChallengerChange", "GateSceneMusic",   "IceSceneMusic", "CatapulSceneMusic",
    };
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < SoundTypeCount ? names[static_cast<std::size_t>(index)] : std::string_view();
}
