#pragma once

#include "engine/core/Image.h"
#include "engine/core/LruCache.h"
#include "engine/ui/Picture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

namespace engine {

class Log;
class Resources;

// Reads an image file as RGBA; null with the reason in error. The platform provides it
// (LoadImageFile on libpng), so the interface decodes pictures without knowing the library.
using ImageFileReader =
    std::function<std::shared_ptr<Image>(const std::filesystem::path& file, std::string& error)>;

// Pictures of the resources folder (PNG), loaded when first drawn and kept while they are on
// screen (looked up in this frame or the last) or among those used lately (MaxKeptBytes of
// pixels): a level would otherwise keep every question's pictures, and the renderer a copy of
// each. A picture let go is loaded again when next drawn. A picture that cannot be loaded (or
// with no reader set) is logged once and stays null.
class PictureCache {
public:
    PictureCache(const Resources& resources, Log& log) : _resources(resources), _log(log) {}

    void SetReader(ImageFileReader reader) { _reader = std::move(reader); }
    // False until a reader is set: nothing can be decoded, nor found undecodable.
    bool HasReader() const { return static_cast<bool>(_reader); }
    ImagePtr Load(const Picture& picture);
    // Called once a frame, drawn or not: what the last two frames looked up is kept beyond the budget.
    void StartFrame() { _images.StartPeriod(); }
    // Pixels of the pictures kept besides those on screen: a picture question's five (256 x 256,
    // 1.25 MiB), decoded as it is drawn and shown by the panel a moment later, with room to spare.
    static constexpr std::size_t MaxKeptBytes = 2u << 20;
    static constexpr std::size_t MaxKeptPictures = 256;
    std::size_t KeptBytes() const { return _images.Bytes(); }

private:
    const Resources& _resources;
    Log& _log;
    ImageFileReader _reader;
    LruCache<ImagePtr> _images{MaxKeptPictures, MaxKeptBytes};
    std::unordered_set<std::string> _failed; // reported once; kept for the run, they hold no pixels
};

} // namespace engine
