#pragma once

#include "engine/core/Image.h"

#include <filesystem>
#include <string>

namespace engine {

// Writes the image as a PNG; false with the reason in error on failure.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error);
// Reads a PNG as RGBA; null with the reason in error on failure. Only PNG, within the bounds of
// PngHeader.h (checked before decoding): another format under the name, a bomb of a size, a pipe
// or a file cut short is refused.
std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& error);

} // namespace engine
