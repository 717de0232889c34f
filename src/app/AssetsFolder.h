#pragma once

#include <filesystem>

// The resources folder: $BRAINFALL_ASSETS_DIR, else share/brainfall/ beside the binary's folder
// (an install), else assets/ beside it (the build tree), else the build tree's own.
std::filesystem::path ResolveAssetsFolder();
