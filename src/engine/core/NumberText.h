#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// A number written as the whole of text, as std::from_chars reads it (no spaces, no "+", no hex
// for a real number); false when text is anything else or the number is out of T's range.
template <class T> bool ParseNumberText(std::string_view text, T& value) {
    if (text.empty()) {
        return false;
    }
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        // The browser build's library (LLVM 14's) reads no real numbers with from_chars: strtod
        // does, once what from_chars would refuse is refused first.
        const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
        if (digits.empty() || digits.front() == '+' || digits.front() == ' ' ||
            (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ||
            text.find_first_of(" \t\n\v\f\r") != std::string_view::npos) {
            return false;
        }
        const std::string copy(text);
        char* end = nullptr;
        errno = 0;
        T parsed{};
        if constexpr (std::is_same_v<T, float>) {
            parsed = std::strtof(copy.c_str(), &end);
        } else {
            parsed = static_cast<T>(std::strtod(copy.c_str(), &end));
        }
        if (errno == ERANGE || end != copy.c_str() + copy.size()) {
            return false;
        }
        value = parsed;
        return true;
    } else
#endif
    {
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end;
    }
}

} // namespace engine
