#pragma once

#include "engine/core/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Text to pixels: measures and rasterises single lines of UTF-8 at a pixel size. The interface's
// text backend: SdlTextRasteriser draws with a real font, HeadlessText measures without one.
// Rasterised lines are white with coverage in alpha (tinted by the quad colour).
class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;

    // False once the backend knows it cannot draw (no font): widths are then 0 and nothing draws.
    virtual bool Ready() const = 0;
    // Pixel width of one line at pixelSize (at least 1).
    virtual float LineWidth(std::string_view line, int pixelSize) = 0;
    // Pixels from one baseline to the next.
    virtual int LineHeight(int pixelSize) = 0;
    // The line's pixels, or null for an empty line or when there is nothing to draw with.
    virtual ImagePtr RenderLine(std::string_view line, int pixelSize) = 0;

    // Text split at "\n" and, when maxWidth > 0, at spaces so no line is wider than maxWidth pixels
    // (a single word wider than that stays whole).
    std::vector<std::string> Lines(std::string_view text, int pixelSize, float maxWidth);
};

} // namespace engine
