#include "engine/ui/PictureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace engine {

namespace {

ImagePtr LoadPng(const std::string& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    auto image = std::make_shared<Image>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image->Pixels() + static_cast<std::size_t>(y * rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y * rgba->pitch),
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    image->Touch();
    return image;
}

} // namespace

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
    } else {
        std::string error;
        image = LoadPng(file.Value().string(), error);
        if (!image) {
            _log.Error("Picture " + picture.path + ": " + error);
        }
    }
    _images.emplace(picture.path, image);
    return image;
}

} // namespace engine
