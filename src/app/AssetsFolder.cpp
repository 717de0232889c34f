/*
 * Tries places for the resources in a fixed order; the environment's folder is returned without
 * checking that it exists.
 */
#include "app/AssetsFolder.h"

#include <cstdlib>

std::filesystem::path ResolveAssetsFolder() {
    if (const char* env = std::getenv("BRAINFALL_ASSETS_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /usr/bin/brainfall this is /usr, so /usr/share/brainfall is tried before
        // /usr/assets.
        const auto prefix = exe.parent_path().parent_path();
        // Installed (bin/ and share/brainfall/), then the build tree (bin/ and assets/).
        for (const auto& beside : {prefix / "share" / "brainfall", prefix / "assets"}) {
            if (std::filesystem::is_directory(beside, ec)) {
                return beside;
            }
        }
    }
    return BRAINFALL_BUILD_ASSETS_DIR;
}
