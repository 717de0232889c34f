#include "engine/platform/PreferredLocales.h"

#include <array>
#include <emscripten.h>

// The page's navigator.languages, one a line (a language tag holds no line break), written into
// out; a list longer than out is cut, which only ever drops the least preferred.
EM_JS(void, BrainfallPageLanguages, (char* out, int size), {
    const languages = navigator.languages && navigator.languages.length ? navigator.languages
                      : navigator.language                              ? [navigator.language]
                                                                        : [];
    stringToUTF8(languages.join("\n"), out, size);
});

namespace engine {

std::vector<std::string> PreferredLocales() {
    std::array<char, 512> joined{};
    BrainfallPageLanguages(joined.data(), static_cast<int>(joined.size()));
    std::vector<std::string> locales;
    std::string line;
    for (const char* c = joined.data();; ++c) {
        if (*c == '\n' || *c == '\0') {
            if (!line.empty()) {
                locales.push_back(line);
            }
            line.clear();
            if (*c == '\0') {
                break;
            }
        } else {
            line += *c;
        }
    }
    return locales;
}

} // namespace engine
