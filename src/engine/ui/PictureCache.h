#pragma once

#include "engine/core/Image.h"
#include "engine/ui/Picture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Log;
class Resources;

// Reads an image file as RGBA; null with the reason in error. The platform provides it
// (LoadImageFile on SDL2_image), so the interface decodes pictures without knowing the library.
using ImageFileReader =
    std::function<std::shared_ptr<Image>(const std::filesystem::path& file, std::string& error)>;

// Pictures of the resources folder (PNG), loaded once per path, and only when first drawn. A
// picture that cannot be loaded (or with no reader set) is logged once and stays null.
class PictureCache {
public:
    PictureCache(const Resources& resources, Log& log) : _resources(resources), _log(log) {}

    void SetReader(ImageFileReader reader) { _reader = std::move(reader); }
    // False until a reader is set: nothing can be decoded, nor found undecodable.
    bool HasReader() const { return static_cast<bool>(_reader); }
    ImagePtr Load(const Picture& picture);

private:
    const Resources& _resources;
    Log& _log;
    ImageFileReader _reader;
    std::unordered_map<std::string, ImagePtr> _images;
};

} // namespace engine
