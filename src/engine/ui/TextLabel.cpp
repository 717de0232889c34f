/*
 * Keeps a label's text short enough to draw and its measured layouts up to date. SetText raises a
 * version number when the shown text changes, and both Layout and MeasuredWidth compare it to
 * decide whether their cached layout still holds.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TextLabel::SetText(std::string_view text) {
    // A code point takes at most 4 bytes, so 804 bytes still hold over 200 of them and the count
    // below notices the excess without scanning a huge text.
    std::string shown(text.substr(0, std::min(text.size(), MaxShownCharacters * 4 + 4)));
    if (Utf8Length(shown) > MaxShownCharacters) {
        // Stops at 199, leaving room for the ellipsis as the 200th.
        while (Utf8Length(shown) > MaxShownCharacters - 1) {
            Utf8PopBack(shown);
        }
        shown += "…";
    }
    if (shown != _text) {
        _text = std::move(shown);
        ++_textVersion;
    }
}

namespace {

template <class Cache>
const TextLayout& LayoutInto(Cache& cache, TextRasteriser& rasteriser, const std::string& text,
                             std::uint64_t version, int pixelSize, float maxWidth) {
    if (!cache.valid || cache.textVersion != version || cache.pixelSize != pixelSize ||
        cache.maxWidth != maxWidth) {
        cache.layout = rasteriser.Layout(text, pixelSize, maxWidth);
        cache.textVersion = version;
        cache.pixelSize = pixelSize;
        cache.maxWidth = maxWidth;
        // A missing font lays out nothing; should it come back, measure again.
        cache.valid = rasteriser.Ready();
    }
    return cache.layout;
}

} // namespace

const TextLayout& TextLabel::Layout(TextRasteriser& rasteriser, int pixelSize, float maxWidth) const {
    return LayoutInto(_cached, rasteriser, _text, _textVersion, pixelSize, maxWidth);
}

float TextLabel::MeasuredWidth() const {
    TextRasteriser* text = GetEngine().Interface().TextOrNull();
    if (text == nullptr) {
        return 0.0f;
    }
    // A size of 20.4 is measured at 20 pixels, so a widest line of 100 returns 102.
    const int pixels = std::max(1, static_cast<int>(std::lround(_fontSize)));
    // Measured at a whole pixel size; scaled back to the label's exact size.
    return LayoutInto(_measured, *text, _text, _textVersion, pixels, 0.0f).widest * _fontSize /
           static_cast<float>(pixels);
}

} // namespace engine
