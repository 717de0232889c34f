#pragma once

#include "engine/render/Image.h"
#include "engine/ui/Picture.h"

#include <string>
#include <unordered_map>

namespace engine {

class Log;
class Resources;

// Pictures of the resources folder (PNG, through SDL_image), loaded once per path. A picture
// that cannot be loaded is logged once and stays null.
class PictureCache {
public:
    PictureCache(const Resources& resources, Log& log) : _resources(resources), _log(log) {}

    ImagePtr Load(const Picture& picture);

private:
    const Resources& _resources;
    Log& _log;
    std::unordered_map<std::string, ImagePtr> _images;
};

} // namespace engine
