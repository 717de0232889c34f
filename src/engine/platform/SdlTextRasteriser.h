#pragma once

#include "engine/ui/TextRasteriser.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

class Log;

// The interface's text backend on SDL_ttf and DejaVu Sans. Rasterised lines are cached by size
// and text. A missing or broken font is logged and another common one taken; with none at all,
// every width is 0 and nothing draws.
class SdlTextRasteriser final : public TextRasteriser {
public:
    // log must outlive the rasteriser. The fonts tried, in order, when FontPath() cannot be opened.
    explicit SdlTextRasteriser(Log& log, std::vector<std::filesystem::path> fallbackFonts = FallbackFonts());
    ~SdlTextRasteriser() override;
    SdlTextRasteriser(const SdlTextRasteriser&) = delete;
    SdlTextRasteriser& operator=(const SdlTextRasteriser&) = delete;

    // The line in the order it is drawn: the font draws left to right, so a right-to-left run (a
    // Hebrew or Arabic name) is turned round and its Arabic letters take their joined forms,
    // within a line read left to right like the rest of the interface ("...'s" stays after the
    // name). A line without such letters comes back as it is.
    static std::string VisualOrder(std::string_view line);

    // BRAINFALL_FONT if set, else DejaVu Sans where Debian installs it.
    static std::filesystem::path FontPath();
    // DejaVu Sans where Debian and other systems keep it, then other common sans faces.
    static std::vector<std::filesystem::path> FallbackFonts();

    bool Ready() const override { return _ready; }
    int LineHeight(int pixelSize) override;
    bool CanDraw(char32_t codePoint) override;
    ImagePtr RenderLine(std::string_view line, int pixelSize) override;

protected:
    float MeasureLine(std::string_view line, int pixelSize) override;

private:
    _TTF_Font* Font(int pixelSize);

    Log& _log;
    bool _ready = false;
    std::filesystem::path _path;
    _TTF_Font* _font = nullptr;
    int _fontSize = 0;
    std::unordered_map<std::string, ImagePtr> _lines;
    std::size_t _cachedBytes = 0;
};

} // namespace engine
