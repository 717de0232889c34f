#pragma once

#include "engine/core/Resources.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

// The file of a sound and its length, without decoding it: a WAV of integer PCM (what the tools
// make), or an Ogg Vorbis file in its place (what the web build packs).
struct SoundFile {
    std::filesystem::path file;
    double lengthSeconds = 0.0;
    std::uint64_t frames = 0; // samples of each channel
    int sampleRate = 0;       // frames per second

    // The bytes of its samples once converted for a device of deviceRate frames a second of
    // deviceFrameBytes each; 0 when either is unknown.
    std::uint64_t ConvertedBytes(int deviceRate, int deviceFrameBytes) const;
};

// Finds the sound of a resource path ("Sounds/Flop"): its .wav, else its .ogg; a missing or
// unreadable file is a fault named after the path.
AssetResult<SoundFile> FindSoundFile(const Resources& resources, std::string_view path);

} // namespace engine
