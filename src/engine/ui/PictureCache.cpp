/*
 * Turns a picture's resource path into a decoded image and remembers the outcome by path. Load
 * answers from the map first, and only a new path goes through file lookup and reader.
 */
#include "engine/ui/PictureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

ImagePtr PictureCache::Load(const Picture& picture) {
    if (picture.Empty()) {
        return nullptr;
    }
    if (auto it = _images.find(picture.path); it != _images.end()) {
        return it->second;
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
    // A null is stored too, so a failed path is neither searched for nor logged again.
    _images.emplace(picture.path, image);
    return image;
}

} // namespace engine
