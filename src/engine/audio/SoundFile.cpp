/*
 * Turns a resource path into a file and its length without decoding samples. The .wav is looked
 * for first and the .ogg only when that search fails; both end in the same SoundFile, from which
 * ConvertedBytes works out the size after resampling.
 */
#include "engine/audio/SoundFile.h"

#include "engine/audio/OggVorbisFormat.h"
#include "engine/audio/WavFormat.h"

namespace engine {

AssetResult<SoundFile> FindSoundFile(const Resources& resources, std::string_view path) {
    auto wav = resources.FindFile(path, ".wav");
    if (!wav) {
        if (auto ogg = resources.FindFile(path, ".ogg")) {
            auto format = ReadOggVorbisFormat(ogg.Value(), path);
            if (!format) {
                return format.Error();
            }
            return SoundFile{ogg.Value(), format.Value().LengthSeconds(), format.Value().lengthFrames,
                             format.Value().sampleRate};
        }
        // With neither file found, the fault is that of the .wav search.
        return wav.Error();
    }
    auto format = ReadWavFormat(wav.Value(), path);
    if (!format) {
        return format.Error();
    }
    const WavFormat& wavFormat = format.Value();
    // 16-bit stereo has frames of 4 bytes, so 176400 bytes are 44100 frames.
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(wavFormat.channels) *
                                     static_cast<std::uint64_t>(wavFormat.bitsPerSample / 8);
    return SoundFile{wav.Value(), wavFormat.LengthSeconds(),
                     frameBytes == 0 ? 0 : wavFormat.dataBytes / frameBytes, wavFormat.sampleRate};
}

// Rounds a partial frame up: 3 frames at 44100 Hz become 4 at 48000, or 32 bytes with 8-byte
// frames.
std::uint64_t SoundFile::ConvertedBytes(int deviceRate, int deviceFrameBytes) const {
    if (sampleRate <= 0 || deviceRate <= 0 || deviceFrameBytes <= 0) {
        return 0;
    }
    // Bounded sounds keep this far inside 64 bits: at most 2^26 frames times 192000 times 64.
    const std::uint64_t converted =
        (frames * static_cast<std::uint64_t>(deviceRate) + static_cast<std::uint64_t>(sampleRate) - 1) /
        static_cast<std::uint64_t>(sampleRate);
    return converted * static_cast<std::uint64_t>(deviceFrameBytes);
}

} // namespace engine
