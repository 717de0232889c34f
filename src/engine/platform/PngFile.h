#pragma once

#include "engine/core/Image.h"

#include <filesystem>
#include <string>

namespace engine {

// Writes the image as a PNG; false with the reason in error on failure.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error);
// Reads a PNG (or any format SDL2_image knows) as RGBA; null with the reason in error on failure.
std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& error);

} // namespace engine
