#pragma once

#include "engine/core/LruCache.h"
#include "engine/ui/TextRasteriser.h"

#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

class Log;

// The interface's text backend on SDL_ttf and DejaVu Sans, with faces for the scripts it lacks
// (Chinese and Japanese, Korean, the scripts of India and South-East Asia, Ethiopic), each opened
// when a character first needs it. A character no face has is drawn as U+FFFD, so it shows as
// missing rather than as nothing. Rasterised lines are cached by size and text. A missing or
// broken font is logged and another common one taken; with none at all, every width is 0 and
// nothing draws.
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
    // Faces with the characters DejaVu Sans lacks, in the order they are asked: a character is
    // drawn with the first that has it. Those not installed are passed over.
    static std::vector<std::filesystem::path> GlyphFallbackFonts();
    // What a character no face has is drawn as.
    static constexpr char32_t Replacement = 0xFFFD;

    // A stretch of a line drawn with one font.
    struct Run {
        _TTF_Font* font = nullptr;
        std::string text;
    };

    bool Ready() const override { return _ready; }
    int LineHeight(int pixelSize) override;
    bool CanDraw(char32_t codePoint) override;
    ImagePtr RenderLine(std::string_view line, int pixelSize) override;

protected:
    float MeasureLine(std::string_view line, int pixelSize) override;

private:
    _TTF_Font* Font(int pixelSize);
    // The first fallback face with the character, set to the size; null when none has it. Faces
    // are opened as they are first looked in, and each character's answer is kept.
    _TTF_Font* GlyphFallback(char32_t codePoint, int pixelSize);
    // In a page: the fallback face that would draw codePoint when it is not there yet; null
    // otherwise (and always on the desktop).
    const std::filesystem::path* FaceOnItsWay(char32_t codePoint) const;
    // The line (in drawing order) cut where the font that has its characters changes.
    std::vector<Run> Runs(const std::string& visual, int pixelSize);

    Log& _log;
    bool _ready = false;
    std::filesystem::path _path;
    _TTF_Font* _font = nullptr;
    int _fontSize = 0;
    struct Face {
        std::filesystem::path path;
        _TTF_Font* font = nullptr;
        int size = 0;
        bool tried = false;
    };
    std::vector<Face> _glyphFallbacks;
    std::unordered_map<char32_t, int> _fallbackOf; // face index, or -1 for none
    bool _reportedNoFallback = false;
    // A page's faces asked for and not yet there (file names).
    std::set<std::string> _fetching;
    LruCache<ImagePtr> _lines;
};

} // namespace engine
