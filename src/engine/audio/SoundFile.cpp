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
            return SoundFile{ogg.Value(), format.Value().LengthSeconds()};
        }
        return wav.Error();
    }
    auto format = ReadWavFormat(wav.Value(), path);
    if (!format) {
        return format.Error();
    }
    return SoundFile{wav.Value(), format.Value().LengthSeconds()};
}

} // namespace engine
