/*
 * Goes through a temporary RGBA32 surface, freed here, and copies it row by row into a new Image.
 */
#include "engine/platform/SurfaceImage.h"

#include <SDL.h>
#include <cstring>

namespace engine {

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
        // SDL may pad its rows, so the source steps by pitch while the image's rows are packed: at
        // width 3, rowBytes is 12 even if pitch is 16.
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

} // namespace engine
