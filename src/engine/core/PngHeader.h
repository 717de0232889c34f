#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The size a PNG says it has, read from its first bytes (the signature and the IHDR chunk).
struct PngSize {
    int width = 0;
    int height = 0;
};

// What a picture of the game may be: the largest the interface shows is 300 pixels wide, so this
// leaves a wide margin, and it keeps one decoded picture to 16 MB whatever its file claims (a 55 KB
// PNG of 16384 x 16384 one-bit pixels decodes to a gigabyte).
inline constexpr int MaxPictureSide = 2048;
inline constexpr std::uint64_t MaxPicturePixels = 2048u * 2048u;
// No picture of the game's comes near this; a larger file is not read.
inline constexpr std::uint64_t MaxPictureFileBytes = 16u << 20;

// The size of a PNG from its first bytes, or false and what is wrong in fault: not a PNG at all
// (another format under a .png name: SVG, BMP...), a header cut short, or a size out of the bounds
// above.
bool ReadPngSize(std::string_view bytes, PngSize& size, std::string& fault);

} // namespace engine
