/*
 * Measures UTF-8 text by the UTF-16 units of its visible characters, decoding one code point at a
 * time.
 */
#include "ui/DrawnLength.h"

#include "engine/ui/Utf8.h"

bool DrawsNothing(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
           c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

std::size_t DrawnLength(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        const engine::Utf8CodePoint next = engine::Utf8Next(text.substr(i));
        if (!DrawsNothing(next.value)) {
            // A code point above 0xFFFF takes a surrogate pair: "a", U+200B and U+1F600 give 1 + 0
            // + 2 = 3.
            length += next.value > 0xFFFF ? 2 : 1;
        }
        i += next.bytes;
    }
    return length;
}
