/*
 * Turns the query of a page's address into arguments as ParseLaunchOptions reads them:
 * "?seed=7&transcript" becomes --seed, 7, --transcript. The query is cut at each "&" and each pair
 * at its first "=" before anything is decoded, so an escaped "%26" or "%3D" stays part of its
 * value. Names outside the two lists are noted in ignored, while a switch with an odd value ends
 * the walk with an error. Values of the other options are passed on unchecked.
 */
#include "app/PageAddressOptions.h"

#include <array>
#include <optional>

namespace {

// Names here must take a value in LaunchOptions.cpp, and those in SwitchOptions must take none. In
// the wrong list, an option would swallow the next one as its value, or leave its own value behind
// as an unexpected argument.
constexpr std::array ValueOptions = {std::string_view("seed"),     std::string_view("scene"),
                                     std::string_view("autoplay"), std::string_view("until"),
                                     std::string_view("fixed-dt"), std::string_view("frames"),
                                     std::string_view("lang")};
constexpr std::array SwitchOptions = {std::string_view("transcript"), std::string_view("show-log")};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A malformed escape ("%zz", a lone "%") stays as it was written, as browsers leave it.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, an "A". The result is not decoded again, so "%2541"
            // ends as "%41".
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

template <std::size_t N> bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view candidate : names) {
        if (candidate == name) {
            return true;
        }
    }
    return false;
}

// What a parameter shown in a message looks like: long or odd ones cut, so a hostile link
// cannot flood the console.
std::string Shown(std::string_view text) {
    constexpr std::size_t MaxShown = 40;
    std::string out;
    for (char c : text.substr(0, MaxShown)) {
        // Without the cast, bytes above 0x7f are negative where char is signed, and accented
        // letters would turn into question marks.
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    if (text.size() > MaxShown) {
        out += "...";
    }
    return out;
}

} // namespace

PageAddressArguments ArgumentsFromPageAddress(std::string_view query) {
    PageAddressArguments result;
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        const std::string name = Decode(pair.substr(0, equals));
        const std::optional<std::string> value =
            equals == std::string_view::npos ? std::nullopt : std::optional(Decode(pair.substr(equals + 1)));
        if (OneOf(ValueOptions, name)) {
            result.arguments.push_back("--" + name);
            // A name without "=" still gets an empty value; otherwise "?scene&lang=fr" would make
            // "--lang" the scene.
            result.arguments.push_back(value.value_or(""));
        } else if (OneOf(SwitchOptions, name)) {
            if (!value || value->empty() || *value == "1") {
                result.arguments.push_back("--" + name);
            } else if (*value != "0") {
                result.error = Shown(name) + "=" + Shown(*value) + ": a switch takes 1 (on) or 0 (off)";
                return result;
            }
        } else {
            result.ignored.push_back("the address's parameter '" + Shown(name) +
                                     "' is not one of the game's options; left out");
        }
    }
    return result;
}
