#pragma once

#include <string>

namespace engine {

// A message in a window of its own, for what must be said before or without the game's window (a
// launch from the desktop has no terminal to print to). False when it cannot be shown.
bool ShowMessageBox(const std::string& title, const std::string& text);

} // namespace engine
