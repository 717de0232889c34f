// Any file in place of a sound: a playable format within a sound's bounds whose sample bytes lie
// within the file, or a fault naming the sound.
#include "FuzzCheck.h"
#include "engine/audio/WavFormat.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto format = engine::ReadWavFormat(in, size, "Sounds/Fuzz");
    if (!format) {
        FUZZ_CHECK(format.Error().path == "Sounds/Fuzz" && !format.Error().fault.empty());
        return 0;
    }
    const engine::WavFormat& f = format.Value();
    FUZZ_CHECK(f.channels > 0 && f.channels <= engine::MaxSoundChannels);
    FUZZ_CHECK(f.sampleRate >= engine::MinSoundRate && f.sampleRate <= engine::MaxSoundRate);
    FUZZ_CHECK(f.dataBytes <= engine::MaxSoundBytes && f.LengthSeconds() <= engine::MaxSoundSeconds);
    FUZZ_CHECK(f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 ||
               f.bitsPerSample == 32);
    FUZZ_CHECK(f.dataBytes <= size);
    FUZZ_CHECK(std::isfinite(f.LengthSeconds()) && f.LengthSeconds() >= 0.0);
    return 0;
}
