#include "engine/ui/HeadlessText.h"

#include <algorithm>
#include <cmath>

namespace engine {

float HeadlessText::MeasureLine(std::string_view line, int pixelSize) {
    // Continuation bytes (10xxxxxx) belong to the code point before them.
    const auto codePoints = std::count_if(
        line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; });
    return static_cast<float>(codePoints) * static_cast<float>(std::max(1, pixelSize)) * 0.5f;
}

int HeadlessText::LineHeight(int pixelSize) {
    return static_cast<int>(std::lround(static_cast<float>(std::max(1, pixelSize)) * 1.2f));
}

} // namespace engine
