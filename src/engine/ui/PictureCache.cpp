/*
 * Answers a lookup from the kept images first, then from the set of failed paths, and only then
 * reads and decodes the file, so neither a hit nor a known failure is decoded again.
 */
#include "engine/ui/PictureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

ImagePtr PictureCache::Load(const Picture& picture) {
    if (picture.Empty()) {
        return nullptr;
    }
    if (const ImagePtr* kept = _images.Find(picture.path)) {
        return *kept;
    }
    if (_failed.contains(picture.path)) {
        return nullptr;
    }
    ImagePtr image;
    auto file = _resources.FindFile(picture.path, ".png");
    if (!file) {
        _log.Error("Picture " + file.Error().Message());
    } else if (!_reader) {
        _log.Error("Picture " + picture.path + ": no image reader to decode it with");
    } else {
        std::string error;
        image = _reader(file.Value(), error);
        if (!image) {
            _log.Error("Picture " + picture.path + ": " + error);
        }
    }
    if (image == nullptr) {
        _failed.insert(picture.path);
    } else {
        // The budget counts four bytes a pixel: a 256 x 256 picture costs 262144 bytes, so eight
        // fill MaxKeptBytes.
        _images.Put(picture.path, image,
                    static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height()) * 4);
    }
    return image;
}

} // namespace engine
