#pragma once

namespace engine::browser {

// The page's text field (web/brainfall-page.js): a hidden input that brings up a phone's
// on-screen keyboard, whose typing reaches the game as SDL text and key events. Wanted while a
// game field is focused; the rect is in window points, origin top left.
void SyncPageTextField(bool wanted, int x, int y, int width, int height);

// Asks the page for the font of the scripts DejaVu Sans lacks, which it fetches (once) and puts
// where the text rasteriser looks for it.
void FetchFallbackFont();

} // namespace engine::browser
