#include "engine/platform/SystemClipboard.h"

#include <emscripten.h>

namespace {

// The page's clipboard API answers later; a refusal is told in the console, as the page's own.
EM_JS(int, BrainfallCopyText, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
        return 0;
    }
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn('The clipboard refused the text: ' + e);
    });
    return 1;
});

} // namespace

namespace engine {

bool SystemClipboard::SetText(const std::string& text, std::string& error) {
    if (BrainfallCopyText(text.c_str()) == 0) {
        error = "this browser offers the page no clipboard";
        return false;
    }
    return true;
}

} // namespace engine
