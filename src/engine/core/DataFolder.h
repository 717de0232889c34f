#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the save data lives: the command-line choice, else $BRAINFALL_DATA_DIR, else the user's
// data folder ($XDG_DATA_HOME/brainfall, else ~/.local/share/brainfall), else brainfall-data in the
// working folder. Empty, with the reason in error, when there is none (no HOME and a working
// folder that has been deleted): the run then keeps its progress in memory.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLineChoice,
                                        std::string& error);

} // namespace engine
