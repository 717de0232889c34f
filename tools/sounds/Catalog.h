#pragma once

#include "Wav.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace brainfall::sound {

struct SoundAsset {
    std::string_view fileName; // the engine loads sounds by these exact names
    Audio (*render)();
};

std::span<const SoundAsset> soundCatalog();

// Renders every sound into outDir/Sounds/, creating the folder. Throws std::runtime_error on failure.
void writeAllSounds(const std::filesystem::path& outDir);

} // namespace brainfall::sound
