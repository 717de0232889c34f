#pragma once

#include <filesystem>

// The resources folder: $BRAINFALL_ASSETS_DIR, else assets/ beside the binary's folder
// (the build tree and an install share that layout), else the build tree's own.
std::filesystem::path ResolveAssetsFolder();
