#include "engine/platform/PngFile.h"

#include "engine/platform/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace engine {

bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    // SDL only reads the pixels; the cast does not let it write them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.Pixels()), image.Width(),
                                           image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) {
        error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
}

std::shared_ptr<Image> ImageFromSurface(SDL_Surface* surface, std::string& error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    auto image = std::make_shared<Image>(rgba->w, rgba->h);
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image->Pixels() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y * rgba->pitch),
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    image->Touch();
    return image;
}

std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        error = IMG_GetError();
        return nullptr;
    }
    auto image = ImageFromSurface(loaded, error);
    SDL_FreeSurface(loaded);
    return image;
}

} // namespace engine
