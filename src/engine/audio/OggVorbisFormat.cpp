/*
 * Works out the channels, rate and length of an Ogg Vorbis file from its two ends, decoding no
 * audio. The path overload loads up to 4096 bytes from the start and up to TailBytes from the end,
 * then hands both to the overload on bytes, which checks them. There the first page gives the
 * layout, and a backward search of the tail gives the frame count. The rate must be stored before
 * that search, since the length limit is tested through LengthSeconds.
 */
#include "engine/audio/OggVorbisFormat.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace engine {

namespace {

// A page header: "OggS", version, type, position (8), serial (4), sequence (4), checksum (4),
// then the count of segments and their sizes.
constexpr std::size_t PageHeaderBytes = 27;
// The identification packet: type 1, "vorbis", version (4), channels (1), rate (4), ...
constexpr std::size_t IdentificationBytes = 16;
// The last page lies within the last page's largest size (255 segments of 255 bytes + header).
constexpr std::size_t TailBytes = PageHeaderBytes + 255 + 255 * 255;
constexpr int MinRate = 8000;
constexpr int MaxRate = 96000;
constexpr double MaxSeconds = 600.0;

// Little-endian. Going through unsigned char keeps bytes of 0x80 and up from being sign-extended:
// 44 AC 00 00 gives 0xAC44, which is 44100.
std::uint32_t U32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint64_t U64(const char* bytes) {
    return static_cast<std::uint64_t>(U32(bytes)) | (static_cast<std::uint64_t>(U32(bytes + 4)) << 32);
}

} // namespace

double OggVorbisFormat::LengthSeconds() const {
    return sampleRate > 0 ? static_cast<double>(lengthFrames) / static_cast<double>(sampleRate) : 0.0;
}

AssetResult<OggVorbisFormat> ReadOggVorbisFormat(std::string_view head, std::string_view tail,
                                                 std::string_view resourcePath) {
    const auto fault = [&](std::string text) {
        return AssetError{std::string(resourcePath), std::move(text)};
    };
    if (head.size() < PageHeaderBytes || head.compare(0, 4, "OggS") != 0) {
        return fault("not an Ogg file");
    }
    const std::size_t segments = static_cast<unsigned char>(head[26]);
    // One size byte per segment follows the header, so with 1 segment the packet starts at 28 and
    // head must hold 45 bytes. Even 255 segments need only 299, within the 4096 the path overload
    // loads.
    const std::size_t packet = PageHeaderBytes + segments;
    if (head.size() < packet + IdentificationBytes + 1) {
        return fault("truncated first page");
    }
    if (head[packet] != 1 || head.compare(packet + 1, 6, "vorbis") != 0) {
        return fault("an Ogg file but not Vorbis");
    }
    OggVorbisFormat format;
    format.channels = static_cast<unsigned char>(head[packet + 11]);
    const std::uint32_t rate = U32(head.data() + packet + 12);
    if (format.channels < 1 || format.channels > 2) {
        return fault(std::to_string(format.channels) + " channels");
    }
    // Tested while unsigned, so a rate past the range of int is refused before the cast below.
    if (rate < MinRate || rate > MaxRate) {
        return fault("sample rate " + std::to_string(rate) + " is not a sound's");
    }
    format.sampleRate = static_cast<int>(rate);

    // The last page that starts within the tail and holds a whole header gives the length.
    for (std::size_t at = tail.size() >= PageHeaderBytes ? tail.size() - PageHeaderBytes + 1 : 0; at-- > 0;) {
        // The search runs backwards, so the first match is the latest page. A tail of 100 bytes is
        // tried from 73 down to 0; one under 27 bytes is not searched at all.
        if (tail.compare(at, 4, "OggS") != 0) {
            continue;
        }
        const std::uint64_t position = U64(tail.data() + at + 6);
        // All ones: a page on which no packet ends; the one before it counts.
        if (position == ~std::uint64_t{0}) {
            continue;
        }
        format.lengthFrames = position;
        if (format.LengthSeconds() > MaxSeconds) {
            return fault("over " + std::to_string(static_cast<int>(MaxSeconds)) + " seconds long");
        }
        return format;
    }
    return fault("no last page");
}

AssetResult<OggVorbisFormat> ReadOggVorbisFormat(const std::filesystem::path& file,
                                                 std::string_view resourcePath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return AssetError{std::string(resourcePath), "cannot be read"};
    }
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which would become a huge size without the clamp to 0.
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, 4096)), '\0');
    std::string tail(static_cast<std::size_t>(std::min<std::uint64_t>(size, TailBytes)), '\0');
    in.seekg(0);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file of 100000 bytes is read from 34693; one no longer than TailBytes is read whole.
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // A failure in either read sticks to the stream, so one test covers both.
    if (!in) {
        return AssetError{std::string(resourcePath), "cannot be read"};
    }
    return ReadOggVorbisFormat(head, tail, resourcePath);
}

} // namespace engine
