#pragma once

#include "engine/core/Image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Text broken into lines for one pixel size and width, with each line's width in pixels.
struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> widths;
    float widest = 0.0f;
};

// Text to pixels: measures and rasterises single lines of UTF-8 at a pixel size. The interface's
// text backend: SdlTextRasteriser draws with a real font, HeadlessText measures without one.
// Rasterised lines are white with coverage in alpha (tinted by the quad colour).
class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;

    // False once the backend knows it cannot draw (no font): widths are then 0 and nothing draws.
    virtual bool Ready() const = 0;
    // Pixel width of one line at pixelSize (at least 1).
    float LineWidth(std::string_view line, int pixelSize) {
        ++_measureCount;
        return MeasureLine(line, pixelSize);
    }
    // Pixels from one baseline to the next.
    virtual int LineHeight(int pixelSize) = 0;
    // Whether the font has a glyph for the code point (a backend without a font: every one).
    virtual bool CanDraw(char32_t) { return true; }
    // The line's pixels, or null for an empty line or when there is nothing to draw with.
    virtual ImagePtr RenderLine(std::string_view line, int pixelSize) = 0;

    // Text split at "\n" and, when maxWidth > 0, at spaces so no line is wider than maxWidth pixels
    // (a single word wider than that stays whole).
    std::vector<std::string> Lines(std::string_view text, int pixelSize, float maxWidth);
    // Lines and their widths: the measuring is done here, once per layout.
    TextLayout Layout(std::string_view text, int pixelSize, float maxWidth);
    // Times a line has been measured so far: what a frame of unchanged text must not add to.
    std::uint64_t MeasureCount() const { return _measureCount; }

protected:
    // The backend's measure of one line (LineWidth counts the calls).
    virtual float MeasureLine(std::string_view line, int pixelSize) = 0;

private:
    std::uint64_t _measureCount = 0;
};

} // namespace engine
