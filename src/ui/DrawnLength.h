#pragma once

#include <cstddef>
#include <string_view>

// What the name rule counts: a name must show at least three characters, so characters that draw
// nothing where they stand (zero-width spaces and joiners, the byte-order mark, invisible format
// characters, variation selectors, fillers) count for nothing.
bool DrawsNothing(char32_t c);
// UTF-16 code units of the UTF-8 text, leaving out the characters that draw nothing.
std::size_t DrawnLength(std::string_view text);
