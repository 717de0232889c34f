/*
 * Turns interleaved floating-point samples into a 16-bit PCM WAV image in memory, then writes that
 * image to disk. The encoder checks the audio first, then appends header fields and samples
 * strictly in file order through small little-endian helpers. Sizes are computed up front, so no
 * field is patched afterwards.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

namespace brainfall::sound {

namespace {

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFFu));
    }
}

// The array holds four characters plus the terminating zero, which is left out of the file.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

// Symmetric range: -32768 is never produced, so a full-scale negative peak can't hide a clip.
std::int16_t toPcm16(double x) {
    // Out-of-range input saturates: 1.5 becomes 32767, while 0.5 scales to 16383.5 and rounds to
    // 16384.
    const double scaled = std::round(std::clamp(x, -1.0, 1.0) * 32767.0);
    return static_cast<std::int16_t>(scaled);
}

} // namespace

std::vector<std::uint8_t> encodeWav16(const Audio& audio) {
    // Must come before the modulo below, which would divide by zero with no channels.
    if (audio.channels < 1 || audio.channels > 8) {
        throw std::invalid_argument("WAV needs 1 to 8 channels, got " + std::to_string(audio.channels));
    }
    if (audio.sampleRate <= 0) {
        throw std::invalid_argument("WAV needs a positive sample rate");
    }
    const auto channels = static_cast<std::size_t>(audio.channels);
    if (audio.samples.size() % channels != 0) {
        throw std::invalid_argument("sample count is not a whole number of frames");
    }
    constexpr std::size_t kHeaderBytes = 44;
    const std::size_t dataBytes = audio.samples.size() * 2;
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) {
        throw std::invalid_argument("audio too long for a WAV file");
    }

    const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size excludes its own tag and size field: one stereo frame has 4 data bytes, giving
    // 40 in a 48-byte file.
    putU32(out, static_cast<std::uint32_t>(kHeaderBytes - 8 + dataBytes));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1); // integer PCM
    putU16(out, static_cast<std::uint16_t>(channels));
    putU32(out, static_cast<std::uint32_t>(audio.sampleRate));
    putU32(out, static_cast<std::uint32_t>(audio.sampleRate) * blockAlign);
    putU16(out, blockAlign);
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, static_cast<std::uint32_t>(dataBytes));
    for (double s : audio.samples) {
        // The cast keeps the two's complement bits: -1.0 becomes -32767, stored as 01 80.
        putU16(out, static_cast<std::uint16_t>(toPcm16(s)));
    }
    return out;
}

void writeWav16(const std::filesystem::path& path, const Audio& audio) {
    // Encoding first means malformed audio throws before an existing file is truncated.
    const std::vector<std::uint8_t> bytes = encodeWav16(audio);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw std::runtime_error("cannot open " + path.string() + " for writing");
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late write failure shows in the check below.
    file.close();
    if (!file) {
        throw std::runtime_error("failed writing " + path.string());
    }
}

} // namespace brainfall::sound
