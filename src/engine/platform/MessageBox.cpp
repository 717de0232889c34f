/*
 * Shows an SDL error box with no parent window, blocking the caller until it is dismissed.
 */
#include "engine/platform/MessageBox.h"

#include <SDL.h>

namespace engine {

bool ShowMessageBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace engine
