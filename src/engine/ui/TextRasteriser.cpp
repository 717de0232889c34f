/*
 * Breaks text into lines by measuring candidates with the backend's LineWidth, then records the
 * width of each finished line for alignment and the widest for sizing.
 */
#include "engine/ui/TextRasteriser.h"

#include <algorithm>

namespace engine {

std::vector<std::string> TextRasteriser::Lines(std::string_view text, int pixelSize, float maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, newline - start);
        if (maxWidth <= 0.0f || LineWidth(paragraph, pixelSize) <= maxWidth) {
            lines.emplace_back(paragraph);
        } else {
            std::string current;
            std::size_t wordStart = 0;
            // The bound includes the end, so a trailing space yields one last empty word; after
            // that space + 1 passes the end and stops the loop.
            while (wordStart <= paragraph.size()) {
                const std::size_t space = std::min(paragraph.find(' ', wordStart), paragraph.size());
                const std::string_view word = paragraph.substr(wordStart, space - wordStart);
                std::string candidate =
                    current.empty() ? std::string(word) : current + " " + std::string(word);
                // At 5 pixels a character and a limit of 30, "aaa bbb" needs 35, so "aaa" is
                // closed and "bbb cc" fits at exactly 30.
                if (!current.empty() && LineWidth(candidate, pixelSize) > maxWidth) {
                    lines.push_back(current);
                    current = std::string(word);
                } else {
                    current = std::move(candidate);
                }
                wordStart = space + 1;
            }
            lines.push_back(current);
        }
        // A text ending in a newline therefore gets an empty last line, and an empty text gets one
        // empty line.
        if (newline >= text.size()) {
            break;
        }
        start = newline + 1;
    }
    return lines;
}

TextLayout TextRasteriser::Layout(std::string_view text, int pixelSize, float maxWidth) {
    TextLayout layout;
    layout.lines = Lines(text, pixelSize, maxWidth);
    for (const std::string& line : layout.lines) {
        layout.widths.push_back(LineWidth(line, pixelSize));
        layout.widest = std::max(layout.widest, layout.widths.back());
    }
    return layout;
}

} // namespace engine
