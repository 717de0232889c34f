#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Removes the last code point of UTF-8 text; false if the text was empty.
inline bool Utf8PopBack(std::string& text) {
    if (text.empty()) {
        return false;
    }
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    text.erase(end);
    return true;
}

// Code points in UTF-8 text (continuation bytes are not counted).
inline std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return count;
}

// UTF-16 code units of UTF-8 text: code points above U+FFFF (4-byte sequences) take two.
inline std::size_t Utf16Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0u) != 0x80u) {
            count += byte >= 0xF0u ? 2 : 1;
        }
    }
    return count;
}

} // namespace engine
