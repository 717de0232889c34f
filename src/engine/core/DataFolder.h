#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the save data lives: the command-line choice, else $BRAINFALL_DATA_DIR, else the user's
// data folder ($XDG_DATA_HOME/brainfall, else ~/.local/share/brainfall).
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLineChoice);

} // namespace engine
