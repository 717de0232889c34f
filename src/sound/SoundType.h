#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Every sound the game asks for: nine effects, then the three level musics.
enum class SoundType : std::int32_t {
    QuestionAnswered = 0,
    SuccessfulAnswer = 1,
    FailAnswer = 2,
    Flop = 3,
    IceBreak = 4,
    CatapulActive = 5,
    Scream = 6,
    ShowQuestion = 7,
    ChallengerChange = 8,
    GateSceneMusic = 9,
    IceSceneMusic = 10,
    CatapulSceneMusic = 11,
};

inline constexpr int SoundTypeCount = 12;

// The three level musics; every other type is an effect.
constexpr bool IsMusic(SoundType type) {
    return type == SoundType::GateSceneMusic || type == SoundType::IceSceneMusic ||
           type == SoundType::CatapulSceneMusic;
}

// The enumerator's name ("Flop"); empty for a value outside the enumeration.
std::string_view SoundTypeName(SoundType type);
