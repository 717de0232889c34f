// Any file in place of a sound, loaded and played through the real mixer (SDL's dummy driver): it
// plays, or is refused with one line naming it; the mixer never sees a sound it would mis-size.
#include "FuzzCheck.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path path = base / ("brainfall-fuzz-sound-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "Sounds");
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::Resources resources(Folder());
    engine::Log log;
    log.SetEcho(false);
    // A mixer per input: it keeps every clip it decoded until it closes.
    std::string error;
    const std::unique_ptr<engine::MixerAudioOutput> mixer =
        engine::MixerAudioOutput::TryOpen(resources, log, error);
    FUZZ_CHECK(mixer != nullptr);
    const std::string path = "Sounds/Fuzz";
    {
        std::ofstream out(Folder() / (path + ".wav"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::size_t linesBefore = log.Lines().size();
    const engine::AudioClipPtr clip = mixer->LoadClip(path);
    if (clip != nullptr) {
        FUZZ_CHECK(clip->lengthSeconds >= 0.0f && clip->lengthSeconds <= 360.0f);
        const std::uint64_t voice = mixer->Play(*clip, 1.0f, false, 0.0, engine::AudioBus::Effects);
        mixer->Advance(0.0);
        mixer->Stop(voice);
    } else {
        FUZZ_CHECK(log.Lines().size() == linesBefore + 1 &&
                   log.Lines().back().text.find(path) != std::string::npos);
    }
    std::error_code ec;
    std::filesystem::remove(Folder() / (path + ".wav"), ec);
    return 0;
}
