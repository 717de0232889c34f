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

// The code point at the start of non-empty UTF-8 text and its length in bytes. A malformed, cut or
// overlong sequence, or a surrogate, reads as U+FFFD one byte long, so a walk always moves on.
struct Utf8CodePoint {
    char32_t value = 0;
    std::size_t bytes = 1;
};
inline Utf8CodePoint Utf8Next(std::string_view text) {
    constexpr Utf8CodePoint Bad{0xFFFD, 1};
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80u) {
        return {lead, 1};
    } else if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return Bad;
    }
    if (text.size() < length) {
        return Bad;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return Bad;
        }
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return Bad;
    }
    return {value, length};
}

} // namespace engine
