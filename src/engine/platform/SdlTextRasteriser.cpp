#include "engine/platform/SdlTextRasteriser.h"

#include "engine/core/Log.h"
#include "engine/platform/Host.h"
#include "engine/platform/SurfaceImage.h"
#include "engine/ui/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fribidi.h>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserPage.h"
#endif

namespace engine {

namespace {
// Typed text makes a new line image per keystroke, and every question its own lines: past either
// size the lines drawn longest ago are let go.
constexpr std::size_t MaxCachedLines = 512;
constexpr std::size_t MaxCachedBytes = 4u << 20;

// Hebrew, Arabic and the other scripts written right to left, and the right-to-left mark.
bool RightToLeft(char32_t c) {
    // The ranges from 0xFB1D and 0xFE70 hold presentation forms, the ready-shaped letters that can
    // stand in text in place of the basic ones.
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F;
}

} // namespace

// Reorders a line from reading order to the order its characters stand on screen from left to
// right, as the renderer draws them. A line with no right-to-left character comes back unchanged
// without calling FriBidi, and so does one FriBidi cannot convert. In a line of "abc" followed by
// three Hebrew letters, "abc" stays in place and the three letters are reversed.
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
    // UTF-8 spends at least one byte on a character, so the byte count is always enough room for
    // the code points.
    std::vector<FriBidiChar> logical(line.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, line.data(), static_cast<FriBidiStrIndex>(line.size()), logical.data());
    std::vector<FriBidiChar> visual(static_cast<std::size_t>(length) + 1);
    // The line is laid out as a left-to-right paragraph even when its first letter is Hebrew or
    // Arabic.
    FriBidiParType base = FRIBIDI_PAR_LTR;
    if (length <= 0 ||
        fribidi_log2vis(logical.data(), length, &base, visual.data(), nullptr, nullptr, nullptr) == 0) {
        return std::string(line);
    }
    // A code point takes at most four bytes in UTF-8, and the extra one is for the terminator; the
    // resize below cuts the string to the bytes written.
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
    for (Face& face : _glyphFallbacks) {
        if (face.font != nullptr) {
            TTF_CloseFont(face.font);
        }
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
    // Sizes outside the range take the nearest bound, so 0 becomes 1 and 900 becomes 512.
    // _fontSize follows the font's real size and changes only after a successful resize, so a
    // failed one is tried again next time.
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
    const std::filesystem::path noto = "/usr/share/fonts/truetype/noto";
    std::vector<std::filesystem::path> faces{"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                             "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
                                             "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                             // Hangul: Droid Sans Fallback has hardly a syllable.
                                             "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"};
    // The scripts of India, Sri Lanka, South-East Asia and Ethiopia, as players type them.
    for (const char* script :
         {"Devanagari", "Bengali", "Gurmukhi", "Gujarati", "Oriya", "Tamil", "Telugu", "Kannada", "Malayalam",
          "Sinhala", "Thai", "Lao", "Khmer", "Myanmar", "Ethiopic"}) {
        faces.push_back(noto / ("NotoSans" + std::string(script) + "-Regular.ttf"));
    }
    faces.push_back(noto / "NotoSerifTibetan-Regular.ttf");
    // Whatever else Noto Sans has (Vietnamese and African Latin letters DejaVu lacks).
    faces.push_back(noto / "NotoSans-Regular.ttf");
    return faces;
}

namespace {

// The ISO 15924 script of a one-script Noto face, from its file name; null for the others.
const char* ScriptOfFace(const std::filesystem::path& path) {
    static constexpr std::pair<const char*, const char*> scripts[] = {
        {"Devanagari", "Deva"}, {"Bengali", "Beng"}, {"Gurmukhi", "Guru"}, {"Gujarati", "Gujr"},
        {"Oriya", "Orya"},      {"Tamil", "Taml"},   {"Telugu", "Telu"},   {"Kannada", "Knda"},
        {"Malayalam", "Mlym"},  {"Sinhala", "Sinh"}, {"Thai", "Thai"},     {"Lao", "Laoo"},
        {"Khmer", "Khmr"},      {"Myanmar", "Mymr"}, {"Ethiopic", "Ethi"}, {"Tibetan", "Tibt"}};
    const std::string name = path.filename().string();
    for (const auto& [script, tag] : scripts) {
        if (name == "NotoSans" + std::string(script) + "-Regular.ttf" ||
            name == "NotoSerif" + std::string(script) + "-Regular.ttf") {
            return tag;
        }
    }
    return nullptr;
}

} // namespace

namespace {

// The fallback face that covers a code point, by its script's blocks; the general one for the
// rest. Only a page needs it: it fetches the one face a name needs, not all of them.
std::string FaceFileFor(char32_t c) {
    static constexpr struct {
        char32_t first;
        char32_t last;
        const char* file;
    } blocks[] = {{0x0900, 0x097F, "NotoSansDevanagari-Regular.ttf"},
                  {0x0980, 0x09FF, "NotoSansBengali-Regular.ttf"},
                  {0x0A00, 0x0A7F, "NotoSansGurmukhi-Regular.ttf"},
                  {0x0A80, 0x0AFF, "NotoSansGujarati-Regular.ttf"},
                  {0x0B00, 0x0B7F, "NotoSansOriya-Regular.ttf"},
                  {0x0B80, 0x0BFF, "NotoSansTamil-Regular.ttf"},
                  {0x0C00, 0x0C7F, "NotoSansTelugu-Regular.ttf"},
                  {0x0C80, 0x0CFF, "NotoSansKannada-Regular.ttf"},
                  {0x0D00, 0x0D7F, "NotoSansMalayalam-Regular.ttf"},
                  {0x0D80, 0x0DFF, "NotoSansSinhala-Regular.ttf"},
                  {0x0E00, 0x0E7F, "NotoSansThai-Regular.ttf"},
                  {0x0E80, 0x0EFF, "NotoSansLao-Regular.ttf"},
                  {0x0F00, 0x0FFF, "NotoSerifTibetan-Regular.ttf"},
                  {0x1000, 0x109F, "NotoSansMyanmar-Regular.ttf"},
                  {0x1100, 0x11FF, "NanumGothic.ttf"},
                  {0x1200, 0x139F, "NotoSansEthiopic-Regular.ttf"},
                  {0x1780, 0x17FF, "NotoSansKhmer-Regular.ttf"},
                  {0x2E80, 0x312F, "DroidSansFallbackFull.ttf"},
                  {0x3130, 0x318F, "NanumGothic.ttf"},
                  {0x3190, 0x9FFF, "DroidSansFallbackFull.ttf"},
                  {0xAC00, 0xD7AF, "NanumGothic.ttf"},
                  {0xF900, 0xFAFF, "DroidSansFallbackFull.ttf"},
                  {0xFF00, 0xFFEF, "DroidSansFallbackFull.ttf"}};
    for (const auto& block : blocks) {
        if (c >= block.first && c <= block.last) {
            return block.file;
        }
    }
    return "NotoSans-Regular.ttf";
}

} // namespace

const std::filesystem::path* SdlTextRasteriser::FaceOnItsWay(char32_t codePoint) const {
    if constexpr (CurrentHost != Host::Browser) {
        return nullptr;
    }
    const std::string file = FaceFileFor(codePoint);
    for (const Face& face : _glyphFallbacks) {
        std::error_code error;
        if (face.path.filename() == file && !std::filesystem::is_regular_file(face.path, error)) {
            return &face.path;
        }
    }
    return nullptr;
}

_TTF_Font* SdlTextRasteriser::GlyphFallback(char32_t codePoint, int pixelSize) {
    if (!_ready) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (_glyphFallbacks.empty()) {
        for (std::filesystem::path& path : GlyphFallbackFonts()) {
            _glyphFallbacks.push_back({std::move(path)});
        }
    }
    int index = -1;
    if (auto known = _fallbackOf.find(codePoint); known != _fallbackOf.end()) {
        index = known->second;
    } else if (const std::filesystem::path* coming = FaceOnItsWay(codePoint)) {
        // Asked of the page, which fetches it: the character shows as the replacement mark until
        // it has come, and is looked for again at each drawing till then.
        if (_fetching.insert(coming->filename().string()).second) {
            _log.Info("Text: fetching " + coming->filename().string() + " for U+" + [codePoint] {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codePoint));
                return std::string(hex);
            }());
#ifdef __EMSCRIPTEN__
            browser::FetchFallbackFont(coming->string());
#endif
        }
        return nullptr;
    } else {
        for (std::size_t i = 0; i < _glyphFallbacks.size() && index < 0; ++i) {
            Face& face = _glyphFallbacks[i];
            // A page's face may have come since it was last looked for.
            if (!face.tried || (CurrentHost == Host::Browser && face.font == nullptr)) {
                face.tried = true;
                std::error_code error;
                if (std::filesystem::is_regular_file(face.path, error)) {
                    face.font = TTF_OpenFont(face.path.c_str(), pixelSize);
                    face.size = pixelSize;
                    // The shaper builds a script's clusters (Devanagari's conjuncts) only when
                    // told the script; each of these faces has one.
                    if (const char* script = ScriptOfFace(face.path);
                        face.font != nullptr && script != nullptr) {
                        TTF_SetFontScriptName(face.font, script);
                    }
                }
            }
            if (face.font != nullptr &&
                TTF_GlyphIsProvided32(face.font, static_cast<Uint32>(codePoint)) != 0) {
                index = static_cast<int>(i);
            }
        }
        _fallbackOf.emplace(codePoint, index);
        if (index < 0 && !_reportedNoFallback) {
            _reportedNoFallback = true;
            _log.Warning("Text: no installed font draws U+" +
                         [codePoint] {
                             char hex[16];
                             std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codePoint));
                             return std::string(hex);
                         }() +
                         "; such characters show as \uFFFD (the package recommends fonts-droid-fallback, "
                         "fonts-nanum and fonts-noto-core)");
        }
    }
    if (index < 0) {
        return nullptr;
    }
    Face& face = _glyphFallbacks[static_cast<std::size_t>(index)];
    if (pixelSize != face.size) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            return nullptr;
        }
        face.size = pixelSize;
    }
    return face.font;
}

namespace {

// Characters that draw as nothing by design (joiners, direction marks, variation selectors, tags):
// no face needs to have them, and a replacement would put a mark where the text has none.
bool DrawsAsNothing(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || (c >= 0xE0000 && c <= 0xE0FFF) || c == 0x034F || c == 0x00AD;
}

} // namespace

std::vector<SdlTextRasteriser::Run> SdlTextRasteriser::Runs(const std::string& visual, int pixelSize) {
    TTF_Font* main = Font(pixelSize);
    std::vector<Run> runs;
    for (std::size_t i = 0; i < visual.size();) {
        const Utf8CodePoint next = Utf8Next(std::string_view(visual).substr(i));
        const auto c = static_cast<Uint32>(next.value);
        TTF_Font* font = main;
        bool replaced = false;
        if (TTF_GlyphIsProvided32(main, c) == 0) {
            if (TTF_Font* other = GlyphFallback(next.value, pixelSize); other != nullptr) {
                font = other;
            } else if (DrawsAsNothing(next.value)) {
                // Stays in the run it is in, where the shaper gives it no width.
                font = runs.empty() ? main : runs.back().font;
            } else {
                // Drawn by the main face, which has the replacement mark.
                replaced = TTF_GlyphIsProvided32(main, static_cast<Uint32>(Replacement)) != 0;
            }
        }
        if (runs.empty() || runs.back().font != font) {
            runs.push_back({font, {}});
        }
        if (replaced) {
            runs.back().text.append("\uFFFD");
        } else {
            runs.back().text.append(visual, i, next.bytes);
        }
        i += next.bytes;
    }
    return runs;
}

// Adds up the widths of the same runs RenderLine would draw: runs of 40 and 16 pixels measure 56.
// If one run cannot be sized the whole line counts as 0.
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

// Taken from the main font alone, so fallback characters in a line do not change the spacing.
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
    return GlyphFallback(codePoint, size) != nullptr;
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
    // The tallest ascent sets the shared baseline, and each part is moved down by what its own
    // font lacks. With ascents 22 and 26 and part heights 28 and 30, the first part starts at y 4
    // and the line is max(4 + 28, 30) = 32 high.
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
        // Null parts are stored too, so parts and runs keep matching indexes, and after a failure
        // the loop below still frees those that were drawn.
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
