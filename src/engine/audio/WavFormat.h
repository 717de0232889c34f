#pragma once

#include "engine/core/Resources.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string_view>

namespace engine {

// The sample layout and the size of the samples of a WAV file of integer PCM.
struct WavFormat {
    int channels = 0;
    int sampleRate = 0;    // frames per second
    int bitsPerSample = 0; // 8, 16, 24 or 32
    std::uint64_t dataBytes = 0;

    // Whole frames of the sample data, in seconds.
    double LengthSeconds() const;
};

// Reads the header of a RIFF/WAVE file of integer PCM without reading its samples. Sample data
// cut short counts for what is there; anything else unreadable is a fault, named after
// resourcePath.
AssetResult<WavFormat> ReadWavFormat(const std::filesystem::path& file, std::string_view resourcePath);
// The same from a stream of sizeBytes bytes, read from its start.
AssetResult<WavFormat> ReadWavFormat(std::istream& in, std::uint64_t sizeBytes,
                                     std::string_view resourcePath);

} // namespace engine
