/*
 * Reads the layout and sample size of a WAV by walking its chunks, and trims the chunk sizes of
 * files held in memory. The path overload only opens and measures the file; the stream overload
 * goes from chunk to chunk, lets ReadFmt fill and check the layout, and returns at the first data
 * chunk. A fmt chunk must come before that one. CutRiffChunksToFile works apart from the reader
 * and changes the bytes in place.
 */
#include "engine/audio/WavFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string>

namespace engine {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

std::uint16_t U16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t U32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool Read(std::istream& in, unsigned char* into, std::size_t count) {
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

// The fault of a fmt chunk, or "" when it describes integer PCM this engine can play.
std::string ReadFmt(std::istream& in, std::uint32_t size, WavFormat& format) {
    // The fields read below reach up to byte 15, so 16 bytes are the least that can hold them.
    if (size < 16) {
        return "fmt chunk of " + std::to_string(size) + " bytes is too short";
    }
    std::array<unsigned char, 40> fmt{};
    const std::size_t wanted = std::min<std::size_t>(size, fmt.size());
    if (!Read(in, fmt.data(), wanted)) {
        return "truncated fmt chunk";
    }
    std::uint16_t tag = U16(&fmt[0]);
    // The tag at bytes 24 and 25 needs at least 26 bytes read. A shorter extensible chunk keeps
    // its own tag and is refused below as format 65534.
    if (tag == FormatExtensible && wanted >= 26) {
        // The real format is the first two bytes of the sub-format GUID.
        tag = U16(&fmt[24]);
    }
    if (tag != FormatPcm) {
        return "sample format " + std::to_string(tag) + " is not integer PCM";
    }
    format.channels = U16(&fmt[2]);
    format.sampleRate = static_cast<int>(U32(&fmt[4]));
    format.bitsPerSample = U16(&fmt[14]);
    if (format.channels == 0) {
        return "no channels";
    }
    if (format.channels > MaxSoundChannels) {
        return std::to_string(format.channels) + " channels, more than the " +
               std::to_string(MaxSoundChannels) + " a sound may have";
    }
    // Compared as the raw unsigned value, since a rate of 2^31 or more would be negative in
    // format.sampleRate.
    if (U32(&fmt[4]) < static_cast<std::uint32_t>(MinSoundRate) ||
        U32(&fmt[4]) > static_cast<std::uint32_t>(MaxSoundRate)) {
        return "sample rate " + std::to_string(U32(&fmt[4])) + " Hz is not playable (" +
               std::to_string(MinSoundRate) + " to " + std::to_string(MaxSoundRate) + " Hz)";
    }
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16 && format.bitsPerSample != 24 &&
        format.bitsPerSample != 32) {
        return std::to_string(format.bitsPerSample) + "-bit samples are not supported";
    }
    return {};
}

} // namespace

// Dividing as integers drops a partial last frame: 10 bytes of 16-bit stereo are 2 frames.
double WavFormat::LengthSeconds() const {
    const std::uint64_t frameBytes =
        static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(bitsPerSample / 8);
    if (frameBytes == 0 || sampleRate <= 0) {
        return 0.0;
    }
    return static_cast<double>(dataBytes / frameBytes) / static_cast<double>(sampleRate);
}

std::uint64_t WavFormat::ConvertedBytes(int deviceRate, int deviceFrameBytes) const {
    const std::uint64_t frameBytes =
        static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(bitsPerSample / 8);
    if (frameBytes == 0 || sampleRate <= 0 || deviceRate <= 0 || deviceFrameBytes <= 0) {
        return 0;
    }
    // Bounded inputs keep this far inside 64 bits: at most 2^26 frames times 192000 times 64.
    const std::uint64_t frames = dataBytes / frameBytes;
    // Adding sampleRate - 1 rounds up: 100 frames taken from 44100 to 48000 Hz are 108.8, so 109
    // count, or 872 bytes at 8 a frame.
    const std::uint64_t converted =
        (frames * static_cast<std::uint64_t>(deviceRate) + static_cast<std::uint64_t>(sampleRate) - 1) /
        static_cast<std::uint64_t>(sampleRate);
    return converted * static_cast<std::uint64_t>(deviceFrameBytes);
}

AssetResult<WavFormat> ReadWavFormat(const std::filesystem::path& file, std::string_view resourcePath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return AssetError{std::string(resourcePath), "cannot be read"};
    }
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    return ReadWavFormat(in, fileSize, resourcePath);
}

AssetResult<WavFormat> ReadWavFormat(std::istream& in, std::uint64_t fileSize,
                                     std::string_view resourcePath) {
    const auto fault = [&](std::string text) {
        return AssetError{std::string(resourcePath), std::move(text)};
    };

    std::array<unsigned char, 12> riff{};
    if (!Read(in, riff.data(), riff.size())) {
        return fault("truncated header");
    }
    if (std::memcmp(riff.data(), "RIFF", 4) != 0) {
        return fault("not a RIFF file");
    }
    if (std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return fault("a RIFF file but not WAVE");
    }

    WavFormat format;
    bool haveFmt = false;
    // The absolute position in the stream; once a chunk header is added, it is where that chunk's
    // body starts.
    std::uint64_t offset = riff.size();
    for (;;) {
        std::array<unsigned char, 8> header{};
        if (!Read(in, header.data(), header.size())) {
            return fault(haveFmt ? "no data chunk" : "no fmt chunk");
        }
        offset += header.size();
        const std::uint32_t size = U32(&header[4]);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            if (std::string error = ReadFmt(in, size, format); !error.empty()) {
                return fault(std::move(error));
            }
            haveFmt = true;
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // Without a layout LengthSeconds would give 0 and pass the time limit whatever the
            // size.
            if (!haveFmt) {
                return fault("data chunk before the fmt chunk");
            }
            // A file cut short plays what it holds, as the mixer does.
            format.dataBytes = std::min<std::uint64_t>(size, fileSize - offset);
            if (format.dataBytes > MaxSoundBytes) {
                return fault(std::to_string(format.dataBytes) + " bytes of samples, more than the " +
                             std::to_string(MaxSoundBytes) + " a sound may have");
            }
            // The byte limit alone would not do: 8-bit mono at 8000 Hz reaches 360 s at 2880000
            // bytes, far below it.
            if (format.LengthSeconds() > MaxSoundSeconds) {
                return fault("it lasts " + std::to_string(static_cast<long>(format.LengthSeconds())) +
                             " s, longer than the " + std::to_string(static_cast<int>(MaxSoundSeconds)) +
                             " s a sound may last");
            }
            return format;
        }
        // Chunks are padded to an even size.
        offset += static_cast<std::uint64_t>(size) + (size & 1u);
        // An absolute seek, so it does not matter that ReadFmt reads at most 40 bytes of a longer
        // fmt chunk. A 16-byte fmt chunk with its header at 12 leads to 36.
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in) {
            return fault("truncated chunk");
        }
    }
}

void CutRiffChunksToFile(std::span<unsigned char> file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0) {
        return;
    }
    const auto put32 = [&file](std::size_t at, std::uint64_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            file[at + i] = static_cast<unsigned char>(value >> (8 * i));
        }
    };
    const std::uint64_t size = file.size();
    // The RIFF size leaves out its own 8-byte header, and the 12-byte test above keeps size - 8
    // from wrapping. A stated size that is already smaller stays.
    put32(4, std::min<std::uint64_t>(U32(&file[4]), size - 8));
    for (std::uint64_t at = 12; at + 8 <= size;) {
        std::uint64_t length = U32(&file[at + 4]);
        // In a 100-byte file, a chunk at 36 claiming 1000 bytes is cut to 56, and the walk ends at
        // 100.
        if (length > size - (at + 8)) {
            length = size - (at + 8);
            put32(at + 4, length);
        }
        // An odd length is followed by a pad byte. Each step moves on by at least 8 bytes, so the
        // loop ends even over chunks of length 0.
        at += 8 + length + (length & 1u);
    }
}

} // namespace engine
