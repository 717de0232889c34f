#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace brainfall::sound {

// Interleaved floating-point audio in [-1, 1]; converted to 16-bit PCM only when written.
struct Audio {
    int channels = 1;
    int sampleRate = 44100;
    std::vector<double> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// Builds a complete RIFF/WAVE image (PCM, 16 bit, little endian). Throws std::invalid_argument when
// the audio is malformed (no channels, a partial frame, or too long for a 32-bit RIFF size).
std::vector<std::uint8_t> encodeWav16(const Audio& audio);

// Writes encodeWav16(audio) to path. Throws std::runtime_error naming the path on I/O failure.
void writeWav16(const std::filesystem::path& path, const Audio& audio);

} // namespace brainfall::sound
