/*
 * Hands the text to SDL's clipboard and passes on SDL's own reason when that fails.
 */
#include "engine/platform/SystemClipboard.h"

#include <SDL.h>

namespace engine {

bool SystemClipboard::SetText(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

} // namespace engine
