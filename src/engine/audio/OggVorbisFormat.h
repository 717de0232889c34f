#pragma once

#include "engine/core/Resources.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

// The layout and length of an Ogg Vorbis file: the web build packs the game's sounds so, at a
// fifth of their WAV size.
struct OggVorbisFormat {
    int channels = 0;
    int sampleRate = 0;             // frames per second
    std::uint64_t lengthFrames = 0; // the last page's position: frames of the whole stream

    double LengthSeconds() const;
};

// Reads the identification header at the file's start and the position of its last page, and no
// audio. A file that is no Ogg Vorbis, or one whose layout no sound of the game has (more than two
// channels, a rate outside 8 to 96 kHz, over ten minutes), is a fault named after resourcePath.
AssetResult<OggVorbisFormat> ReadOggVorbisFormat(const std::filesystem::path& file,
                                                 std::string_view resourcePath);
// The same from the file's bytes: its first bytes (head) and its last (tail), which may overlap.
AssetResult<OggVorbisFormat> ReadOggVorbisFormat(std::string_view head, std::string_view tail,
                                                 std::string_view resourcePath);

} // namespace engine
