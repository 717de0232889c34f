/*
 * Checks a PNG's leading bytes in order of trust: signature, IHDR name, non-zero sides, then upper
 * bounds. The first failure puts a phrase in fault and returns false; size is written only once
 * every check has passed, and fault is left alone on success. Nothing is decoded, and chunk length
 * and CRC are not checked.
 */
#include "engine/core/PngHeader.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t BigEndian32(const unsigned char* bytes) {
    // Each byte is widened before its shift: a plain unsigned char promotes to int, where 0x80 <<
    // 24 would not fit. Bytes 00 00 08 00 give 2048.
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

// What a file that is not a PNG most likely is, for the message.
std::string Kind(std::string_view bytes) {
    if (bytes.starts_with("BM")) {
        return "a BMP picture";
    }
    if (bytes.starts_with("\xFF\xD8")) {
        return "a JPEG picture";
    }
    if (bytes.starts_with("GIF8")) {
        return "a GIF picture";
    }
    if (bytes.find("<svg") != std::string_view::npos || bytes.starts_with("<?xml")) {
        return "an SVG drawing";
    }
    // ReadPngSize compares against this exact text to choose its wording, so change both together.
    return "not a PNG picture";
}

} // namespace

bool ReadPngSize(std::string_view bytes, PngSize& size, std::string& fault) {
    constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.starts_with(Signature)) {
        const std::string kind = Kind(bytes.substr(0, 256));
        fault = kind == "not a PNG picture" ? "it is not a PNG picture" : "it is " + kind + ", not a PNG";
        return false;
    }
    // The IHDR chunk comes first: its length (13), its name, then width and height.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        fault = "its PNG header is cut short or damaged";
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Offset 16 skips 8 signature bytes, 4 of length and 4 of name; height ends at byte 24, the
    // minimum checked above.
    const std::uint32_t width = BigEndian32(data + 16);
    const std::uint32_t height = BigEndian32(data + 20);
    if (width == 0 || height == 0) {
        fault = "its PNG header gives no size";
        return false;
    }
    if (width > static_cast<std::uint32_t>(MaxPictureSide) ||
        height > static_cast<std::uint32_t>(MaxPictureSide) ||
        static_cast<std::uint64_t>(width) * height > MaxPicturePixels) {
        fault = "it is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than the " + std::to_string(MaxPictureSide) + " x " +
                std::to_string(MaxPictureSide) + " a picture may have";
        return false;
    }
    // Both sides are at most 2048 here, so the casts to int lose nothing.
    size.width = static_cast<int>(width);
    size.height = static_cast<int>(height);
    return true;
}

} // namespace engine
