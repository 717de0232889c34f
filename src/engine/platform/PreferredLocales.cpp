/*
 * Copies SDL's preferred locales into strings the caller owns, in SDL's order.
 */
#include "engine/platform/PreferredLocales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (list == nullptr) {
        return locales;
    }
    // The array ends with an entry whose language is null.
    for (const SDL_Locale* locale = list; locale->language != nullptr; ++locale) {
        locales.push_back(locale->country != nullptr ? std::string(locale->language) + "-" + locale->country
                                                     : std::string(locale->language));
    }
    // Freed only now, since the loop reads the entries' strings from it.
    SDL_free(list);
    return locales;
}

} // namespace engine
