#include "engine/platform/SdlTextRasteriser.h"

#include "engine/core/Log.h"
#include "engine/platform/Host.h"
#include "engine/platform/SurfaceImage.h"
#include "engine/ui/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fribidi.h>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserPage.h"
#endif

namespace engine {

namespace {
// Typed text makes a new line image per keystroke, and every question its own lines: past either
// size the lines drawn longest ago are let go.
constexpr std::size_t MaxCachedLines = 512;
constexpr std::size_t MaxCachedBytes = 16u << 20;

// Hebrew, Arabic and the other scripts written right to left, and the right-to-left mark.
bool RightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F;
}

} // namespace

std::string SdlTextRasteriser::VisualOrder(std::string_view line) {
    bool any = false;
    for (std::size_t i = 0; i < line.size() && !any;) {
        const Utf8CodePoint next = Utf8Next(line.substr(i));
        any = RightToLeft(next.value);
        i += next.bytes;
    }
    if (!any) {
        return std::string(line);
    }
    std::vector<FriBidiChar> logical(line.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, line.data(), static_cast<FriBidiStrIndex>(line.size()), logical.data());
    std::vector<FriBidiChar> visual(static_cast<std::size_t>(length) + 1);
    FriBidiParType base = FRIBIDI_PAR_LTR;
    if (length <= 0 ||
        fribidi_log2vis(logical.data(), length, &base, visual.data(), nullptr, nullptr, nullptr) == 0) {
        return std::string(line);
    }
    std::string out(static_cast<std::size_t>(length) * 4 + 1, '\0');
    const FriBidiStrIndex bytes =
        fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), length, out.data());
    out.resize(static_cast<std::size_t>(std::max<FriBidiStrIndex>(bytes, 0)));
    return out;
}

std::filesystem::path SdlTextRasteriser::FontPath() {
    if (const char* custom = std::getenv("BRAINFALL_FONT"); custom != nullptr && *custom != '\0') {
        return custom;
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::vector<std::filesystem::path> SdlTextRasteriser::FallbackFonts() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
            "/usr/share/fonts/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
            "/usr/share/fonts/truetype/freefont/FreeSans.ttf"};
}

SdlTextRasteriser::SdlTextRasteriser(Log& log, std::vector<std::filesystem::path> fallbackFonts)
    : _log(log), _path(FontPath()), _lines(MaxCachedLines, MaxCachedBytes) {
    if (TTF_Init() != 0) {
        _log.Error(std::string("Text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    // Without a font no question can be read: a broken or missing one gives way to the others.
    std::vector<std::filesystem::path> candidates{_path};
    for (std::filesystem::path& path : fallbackFonts) {
        if (std::find(candidates.begin(), candidates.end(), path) == candidates.end()) {
            candidates.push_back(std::move(path));
        }
    }
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        const bool first = candidate == candidates.front();
        if (!std::filesystem::is_regular_file(candidate, error)) {
            if (first) {
                _log.Error("Text: no font at " + candidate.string() + " (set BRAINFALL_FONT to a .ttf file)");
            }
            continue;
        }
        constexpr int FirstSize = 24;
        _font = TTF_OpenFont(candidate.c_str(), FirstSize);
        if (_font == nullptr) {
            _log.Error("Text: cannot open " + candidate.string() + ": " + TTF_GetError());
            continue;
        }
        if (!first) {
            _log.Warning("Text: drawing with " + candidate.string() + " instead");
        }
        _path = candidate;
        _fontSize = FirstSize;
        _ready = true;
        return;
    }
    _log.Error("Text: no font could be opened; nothing will be written on screen");
    TTF_Quit();
}

SdlTextRasteriser::~SdlTextRasteriser() {
    if (!_ready && _font == nullptr) {
        return;
    }
    _lines.Clear();
    if (_glyphFallback != nullptr) {
        TTF_CloseFont(_glyphFallback);
    }
    if (_font != nullptr) {
        TTF_CloseFont(_font);
    }
    TTF_Quit();
}

// One open font, set to each size as it is asked for: the interface fits its text by trying many
// sizes (thirty in a level), and a font opened per size would parse the face and its layout
// tables anew each time (about 150 KB apiece).
_TTF_Font* SdlTextRasteriser::Font(int pixelSize) {
    if (!_ready) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (pixelSize != _fontSize) {
        if (TTF_SetFontSize(_font, pixelSize) != 0) {
            _log.Error("Text: cannot set the font to " + std::to_string(pixelSize) +
                       " pixels: " + TTF_GetError());
            return nullptr;
        }
        _fontSize = pixelSize;
    }
    return _font;
}

std::vector<std::filesystem::path> SdlTextRasteriser::GlyphFallbackFonts() {
    return {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
            "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
}

_TTF_Font* SdlTextRasteriser::GlyphFallback(int pixelSize) {
    if (!_ready) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    // A page fetches the font when it is first needed (it is large), so there it is looked for
    // again until it has come.
    const bool lookAgain = CurrentHost == Host::Browser && _glyphFallback == nullptr;
    if (!_glyphFallbackTried || lookAgain) {
        for (const std::filesystem::path& path : GlyphFallbackFonts()) {
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error) &&
                (_glyphFallback = TTF_OpenFont(path.c_str(), pixelSize)) != nullptr) {
                _glyphFallbackSize = pixelSize;
                break;
            }
        }
        if (_glyphFallback == nullptr && !_glyphFallbackTried) {
            if constexpr (CurrentHost == Host::Browser) {
                _log.Info("Text: fetching the font for the characters DejaVu Sans lacks");
#ifdef __EMSCRIPTEN__
                browser::FetchFallbackFont();
#endif
            } else {
                _log.Warning(
                    "Text: no font for the characters DejaVu Sans lacks (install fonts-droid-fallback)");
            }
        }
        _glyphFallbackTried = true;
    }
    if (_glyphFallback != nullptr && pixelSize != _glyphFallbackSize) {
        if (TTF_SetFontSize(_glyphFallback, pixelSize) != 0) {
            return nullptr;
        }
        _glyphFallbackSize = pixelSize;
    }
    return _glyphFallback;
}

std::vector<SdlTextRasteriser::Run> SdlTextRasteriser::Runs(const std::string& visual, int pixelSize) {
    TTF_Font* main = Font(pixelSize);
    std::vector<Run> runs;
    for (std::size_t i = 0; i < visual.size();) {
        const Utf8CodePoint next = Utf8Next(std::string_view(visual).substr(i));
        const auto c = static_cast<Uint32>(next.value);
        TTF_Font* font = main;
        if (TTF_GlyphIsProvided32(main, c) == 0) {
            // Sized only once it is needed; a character neither face has stays in the run it is in.
            if (TTF_Font* other = GlyphFallback(pixelSize);
                other != nullptr && TTF_GlyphIsProvided32(other, c) != 0) {
                font = other;
            } else if (!runs.empty()) {
                font = runs.back().font;
            }
        }
        if (runs.empty() || runs.back().font != font) {
            runs.push_back({font, {}});
        }
        runs.back().text.append(visual, i, next.bytes);
        i += next.bytes;
    }
    return runs;
}

float SdlTextRasteriser::MeasureLine(std::string_view line, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr || line.empty()) {
        return 0.0f;
    }
    int width = 0;
    for (const Run& run : Runs(VisualOrder(line), pixelSize)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) {
            return 0.0f;
        }
        width += w;
    }
    return static_cast<float>(width);
}

int SdlTextRasteriser::LineHeight(int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    return font == nullptr ? 0 : TTF_FontLineSkip(font);
}

bool SdlTextRasteriser::CanDraw(char32_t codePoint) {
    // Any size will do: a font's character map is the same at all of them.
    const int size = _fontSize > 0 ? _fontSize : 24;
    TTF_Font* font = Font(size);
    if (font == nullptr) {
        return false;
    }
    if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0) {
        return true;
    }
    TTF_Font* other = GlyphFallback(_glyphFallbackSize > 0 ? _glyphFallbackSize : size);
    return other != nullptr && TTF_GlyphIsProvided32(other, static_cast<Uint32>(codePoint)) != 0;
}

namespace {

// The runs side by side on one transparent surface, on a common baseline; one run is drawn as it
// is. Null when any fails to draw.
SDL_Surface* RenderRuns(const std::vector<SdlTextRasteriser::Run>& runs) {
    constexpr SDL_Color White{255, 255, 255, 255};
    if (runs.size() == 1) {
        return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), White);
    }
    std::vector<SDL_Surface*> parts;
    int ascent = 0;
    for (const auto& run : runs) {
        ascent = std::max(ascent, TTF_FontAscent(run.font));
    }
    int width = 0;
    int height = 0;
    bool ok = true;
    for (const auto& run : runs) {
        SDL_Surface* part = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), White);
        ok = ok && part != nullptr;
        parts.push_back(part);
        if (part != nullptr) {
            width += part->w;
            height = std::max(height, ascent - TTF_FontAscent(run.font) + part->h);
        }
    }
    SDL_Surface* line = ok ? SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                            SDL_PIXELFORMAT_ARGB8888)
                           : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (line != nullptr) {
            // Copied, not blended: the parts do not overlap and the line starts see-through.
            SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
            SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), 0, 0};
            SDL_BlitSurface(parts[i], nullptr, line, &at);
            x += parts[i]->w;
        }
        if (parts[i] != nullptr) {
            SDL_FreeSurface(parts[i]);
        }
    }
    return line;
}

} // namespace

ImagePtr SdlTextRasteriser::RenderLine(std::string_view line, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr || line.empty()) {
        return nullptr;
    }
    std::string key = std::to_string(pixelSize);
    key += '\n';
    key += line;
    if (const ImagePtr* cached = _lines.Find(key)) {
        return *cached;
    }
    SDL_Surface* rendered = RenderRuns(Runs(VisualOrder(line), pixelSize));
    if (rendered == nullptr) {
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const Image> image = ImageFromSurface(rendered, error);
    SDL_FreeSurface(rendered);
    if (image == nullptr) {
        return nullptr;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height()) * 4;
    _lines.Put(std::move(key), image, bytes);
    return image;
}

} // namespace engine
