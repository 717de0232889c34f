#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

class Log;

// Text broken into lines for one pixel size and width, with each line's width in pixels.
struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> widths;
    float widest = 0.0f;
};

// Text to pixels with SDL_ttf and DejaVu Sans: measures and rasterises single lines of UTF-8 at a
// pixel size. Rasterised lines are white with coverage in alpha (tinted by the quad colour), and
// cached by size and text. A missing font is logged once; then every width is 0 and nothing draws.
class TextRasteriser {
public:
    explicit TextRasteriser(Log& log);
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    // BRAINFALL_FONT if set, else DejaVu Sans where Debian installs it.
    static std::filesystem::path FontPath();
    bool Ready() const { return _ready; }

    // Pixel width of one line at pixelSize (at least 1).
    float LineWidth(std::string_view line, int pixelSize);
    // Pixels from one baseline to the next.
    int LineHeight(int pixelSize);
    // The line's pixels, or null for an empty line or no font.
    ImagePtr RenderLine(std::string_view line, int pixelSize);
    // Text split at "\n" and, when maxWidth > 0, at spaces so no line is wider than maxWidth pixels
    // (a single word wider than that stays whole).
    std::vector<std::string> Lines(std::string_view text, int pixelSize, float maxWidth);
    // Lines and their widths: the measuring is done here, once per layout.
    TextLayout Layout(std::string_view text, int pixelSize, float maxWidth);
    // Times text has been measured with the font so far: what a frame of unchanged text must not add to.
    std::uint64_t MeasureCount() const { return _measureCount; }

private:
    _TTF_Font* Font(int pixelSize);

    Log& _log;
    bool _ready = false;
    std::filesystem::path _path;
    std::map<int, _TTF_Font*> _fonts;
    std::unordered_map<std::string, ImagePtr> _lines;
    std::uint64_t _measureCount = 0;
    std::size_t _cachedBytes = 0;
};

} // namespace engine
