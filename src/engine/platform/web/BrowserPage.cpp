#include "engine/platform/web/BrowserPage.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <emscripten.h>
#include <utility>

namespace {

void PushKey(SDL_Keycode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&event);
}

} // namespace

// Text typed into the page's field, in UTF-8, as one SDL text event per at most 31 bytes (what an
// SDL text event holds), cut only between characters.
extern "C" EMSCRIPTEN_KEEPALIVE void BrainfallPageText(const char* text) {
    const std::size_t length = std::strlen(text);
    std::size_t at = 0;
    while (at < length) {
        std::size_t end = std::min(length, at + sizeof(SDL_TextInputEvent::text) - 1);
        // Back to the start of a character: continuation bytes are 10xxxxxx.
        while (end < length && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, text + at, end - at);
        SDL_PushEvent(&event);
        at = end;
    }
}

// A key pressed in the page's field that edits or leaves it (names as the page's keys give them).
extern "C" EMSCRIPTEN_KEEPALIVE void BrainfallPageKey(const char* key) {
    static constexpr std::pair<const char*, SDL_Keycode> keys[] = {
        {"Enter", SDLK_RETURN},
        {"Backspace", SDLK_BACKSPACE},
        {"Delete", SDLK_DELETE},
        {"Escape", SDLK_ESCAPE},
        {"Tab", SDLK_TAB},
        {"ArrowLeft", SDLK_LEFT},
        {"ArrowRight", SDLK_RIGHT},
        {"Home", SDLK_HOME},
        {"End", SDLK_END},
        // A phone's back gesture, which the page catches in its history.
        {"GoBack", SDLK_AC_BACK}};
    for (const auto& [name, code] : keys) {
        if (std::strcmp(key, name) == 0) {
            PushKey(code, true);
            PushKey(code, false);
            return;
        }
    }
}

EM_JS(void, BrainfallSyncTextField, (int wanted, int x, int y, int width, int height),
      { Module.page.syncTextField(wanted, x, y, width, height); });

EM_JS(void, BrainfallFetchFallbackFont, (const char* path),
      { Module.page.wantFallbackFont(UTF8ToString(path)); });

namespace engine::browser {

void SyncPageTextField(bool wanted, int x, int y, int width, int height) {
    BrainfallSyncTextField(wanted ? 1 : 0, x, y, width, height);
}

void FetchFallbackFont(const std::string& path) {
    BrainfallFetchFallbackFont(path.c_str());
}

} // namespace engine::browser
