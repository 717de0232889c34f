#pragma once

#include <string>
#include <vector>

namespace engine {

// The languages the player's system prefers, most preferred first, as it names them ("fr-CH",
// "de"): the desktop's locale settings, a browser's navigator.languages. Empty when it names none.
std::vector<std::string> PreferredLocales();

} // namespace engine
