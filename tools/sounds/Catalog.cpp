/*
 * Pairs each sound's file name with the function that renders it, and writes the whole table as
 * WAV files into a "Sounds" folder. Callers can also read the same table through a span, so both
 * views keep one order.
 */
#include "Catalog.h"

#include "Effects.h"
#include "Music.h"

#include <array>
#include <stdexcept>
#include <system_error>

namespace brainfall::sound {

namespace {

// The size is spelled out, so a new row needs the 15 raised too, or the array won't compile.
constexpr std::array<SoundAsset, 15> kSounds{{
    {"QuestionAnswered.wav", makeQuestionAnswered},
    {"SuccessfulAnswer.wav", makeSuccessfulAnswer},
    {"FailAnswer.wav", makeFailAnswer},
    {"Flop.wav", makeFlop},
    {"IceBreak.wav", makeIceBreak},
    {"CatapulActive.wav", makeCatapultActive},
    {"Scream.wav", makeScream},
    {"ShowQuestion.wav", makeShowQuestion},
    {"ChallengerChange.wav", makeChallengerChange},
    {"GateSceneMusic.wav", makeGateSceneMusic},
    {"IceSceneMusic.wav", makeIceSceneMusic},
    {"CatapulSceneMusic.wav", makeCatapultSceneMusic},
    // The interface's own sounds, levelled as the effects are.
    {"LevelWin.wav", makeLevelWin},
    {"LevelLose.wav", makeLevelLose},
    {"BubbleAnswer.wav", makeBubbleAnswer},
}};

} // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const SoundAsset> soundCatalog() {
    return kSounds;
}

void writeAllSounds(const std::filesystem::path& outDir) {
    const std::filesystem::path dir = outDir / "Sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An existing folder is no error; with ec clear but no directory there, the message carries no
    // reason.
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error("cannot create " + dir.string() + (ec ? ": " + ec.message() : ""));
    }
    // Sounds are rendered one at a time; an exception ends the loop and leaves earlier files on
    // disk.
    for (const SoundAsset& asset : kSounds) {
        writeWav16(dir / asset.fileName, asset.render());
    }
}

} // namespace brainfall::sound
