#pragma once

#include "engine/core/Resources.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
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
    // The bytes of the samples once converted to a device's rate and frame size (bytes per frame).
    std::uint64_t ConvertedBytes(int deviceRate, int deviceFrameBytes) const;
};

// What a sound of the game may be. The longest music is under half a minute; a header out of these
// bounds is not a sound the game made, and decoding it could cost gigabytes (a 40 KB file that
// says 1 Hz is 1.3 GB at 44.1 kHz).
inline constexpr int MinSoundRate = 8000;
inline constexpr int MaxSoundRate = 192000;
inline constexpr int MaxSoundChannels = 8;
inline constexpr double MaxSoundSeconds = 360.0;
inline constexpr std::uint64_t MaxSoundBytes = 64u << 20; // samples in the file, and once converted

// Reads the header of a RIFF/WAVE file of integer PCM without reading its samples. Sample data
// cut short counts for what is there; anything else unreadable, or out of the bounds above, is a
// fault, named after resourcePath.
AssetResult<WavFormat> ReadWavFormat(const std::filesystem::path& file, std::string_view resourcePath);
// The same from a stream of sizeBytes bytes, read from its start.
AssetResult<WavFormat> ReadWavFormat(std::istream& in, std::uint64_t sizeBytes,
                                     std::string_view resourcePath);

// Cuts every chunk of a RIFF file held in memory (and the RIFF chunk itself) to what the file
// holds: a decoder that allocates what a header claims then allocates no more than the file.
// Anything but a RIFF file is left as it is.
void CutRiffChunksToFile(std::span<unsigned char> file);

} // namespace engine
