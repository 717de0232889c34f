#pragma once

#include "engine/core/Image.h"

#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

// Copies an SDL surface of any format into an RGBA image; null with SDL's reason in error when
// the surface cannot be converted. The surface stays the caller's.
std::shared_ptr<Image> ImageFromSurface(SDL_Surface* surface, std::string& error);

} // namespace engine
