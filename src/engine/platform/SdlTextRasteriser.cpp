#include "engine/platform/SdlTextRasteriser.h"

#include "engine/core/Log.h"
#include "engine/platform/SurfaceImage.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// Typed text makes a new line image per keystroke; the cache is dropped whole past either size.
constexpr std::size_t MaxCachedLines = 512;
constexpr std::size_t MaxCachedBytes = 16u << 20;
} // namespace

std::filesystem::path SdlTextRasteriser::FontPath() {
    if (const char* custom = std::getenv("BRAINFALL_FONT"); custom != nullptr && *custom != '\0') {
        return custom;
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

SdlTextRasteriser::SdlTextRasteriser(Log& log) : _log(log), _path(FontPath()) {
    if (TTF_Init() != 0) {
        _log.Error(std::string("Text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(_path, error)) {
        _log.Error("Text: no font at " + _path.string() + " (set BRAINFALL_FONT to a .ttf file)");
        TTF_Quit();
        return;
    }
    _ready = true;
}

SdlTextRasteriser::~SdlTextRasteriser() {
    if (!_ready && _font == nullptr) {
        return;
    }
    _lines.clear();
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
    if (_font == nullptr) {
        _font = TTF_OpenFont(_path.c_str(), pixelSize);
        if (_font == nullptr) {
            _log.Error("Text: cannot open " + _path.string() + ": " + TTF_GetError());
            _ready = false;
            TTF_Quit();
            return nullptr;
        }
        _fontSize = pixelSize;
    } else if (pixelSize != _fontSize) {
        if (TTF_SetFontSize(_font, pixelSize) != 0) {
            _log.Error("Text: cannot set the font to " + std::to_string(pixelSize) +
                       " pixels: " + TTF_GetError());
            return nullptr;
        }
        _fontSize = pixelSize;
    }
    return _font;
}

float SdlTextRasteriser::MeasureLine(std::string_view line, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr || line.empty()) {
        return 0.0f;
    }
    int w = 0, h = 0;
    const std::string text(line);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0.0f;
    }
    return static_cast<float>(w);
}

int SdlTextRasteriser::LineHeight(int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    return font == nullptr ? 0 : TTF_FontLineSkip(font);
}

bool SdlTextRasteriser::CanDraw(char32_t codePoint) {
    // Any size will do: the font's character map is the same at all of them.
    TTF_Font* font = Font(_fontSize > 0 ? _fontSize : 24);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

ImagePtr SdlTextRasteriser::RenderLine(std::string_view line, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr || line.empty()) {
        return nullptr;
    }
    std::string key = std::to_string(pixelSize);
    key += '\n';
    key += line;
    if (auto it = _lines.find(key); it != _lines.end()) {
        return it->second;
    }
    const std::string text(line);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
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
    if (_lines.size() >= MaxCachedLines || _cachedBytes + bytes > MaxCachedBytes) {
        _lines.clear();
        _cachedBytes = 0;
    }
    _lines.emplace(std::move(key), image);
    _cachedBytes += bytes;
    return image;
}

} // namespace engine
