#pragma once

#include <string>

namespace engine::browser {

// The page's text field (web/brainfall-page.js): a hidden input that brings up a phone's
// on-screen keyboard, whose typing reaches the game as SDL text and key events. Wanted while a
// game field is focused; the rect is in window points, origin top left.
void SyncPageTextField(bool wanted, int x, int y, int width, int height);

// Asks the page for a fallback font (its path where the text rasteriser looks for it), which the
// page fetches from its fonts/ folder and writes there.
void FetchFallbackFont(const std::string& path);

} // namespace engine::browser
