/*
 * Tries a fixed order of candidates and returns the first whose text passes its test; no folder is
 * created or checked for existence here.
 */
#include "engine/core/DataFolder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLineChoice,
                                        std::string& error) {
    if (commandLineChoice && !commandLineChoice->empty()) {
        return *commandLineChoice;
    }
    // Set but empty counts as unset, here and for HOME below.
    if (const char* env = std::getenv("BRAINFALL_DATA_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    // A relative value is passed over: "/data" gives /data/brainfall, while "data" falls through
    // to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "brainfall";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "brainfall";
    }
    // With the error_code overload a deleted working folder is reported in error instead of
    // thrown.
    std::error_code ec;
    const std::filesystem::path working = std::filesystem::current_path(ec);
    if (ec) {
        error = "no HOME, and the working folder cannot be found (" + ec.message() + ")";
        return {};
    }
    return working / "brainfall-data";
}

} // namespace engine
