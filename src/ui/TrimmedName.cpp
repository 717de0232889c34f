#include "ui/TrimmedName.h"

#include "engine/ui/Utf8.h"

namespace {

// Unicode's White_Space characters that a keyboard or a paste can put in a name field.
bool IsSpace(char32_t c) {
    return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

} // namespace

std::string TrimmedName(std::string_view name) {
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last code point that is not a space
    std::size_t i = 0;
    bool seenLetter = false;
    while (i < name.size()) {
        const engine::Utf8CodePoint next = engine::Utf8Next(name.substr(i));
        if (!IsSpace(next.value)) {
            if (!seenLetter) {
                begin = i;
                seenLetter = true;
            }
            end = i + next.bytes;
        }
        i += next.bytes;
    }
    return seenLetter ? std::string(name.substr(begin, end - begin)) : std::string();
}
