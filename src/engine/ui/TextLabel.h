#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"
#include "engine/ui/TextRasteriser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A line (or lines) of UTF-8 text on the interface, laid out in its element's UiRect. Lines break
// at "\n", and with wrapping on also at spaces where a line would overflow the rect's width.
// Font size is in interface units (reference pixels); it is rasterised at the canvas's scale.
// A label shows at most MaxShownCharacters: longer text is cut there and ends in "…", so no text,
// however long, can stall the frame or fill memory with its pictures.
class TextLabel : public Component {
public:
    static constexpr std::size_t MaxShownCharacters = 200;

    // The text as shown (cut to MaxShownCharacters).
    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    Colour TextColour() const { return _colour; }
    void SetTextColour(Colour colour) { _colour = colour; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float pixels) { _fontSize = pixels; }
    TextAlign Align() const { return _align; }
    void SetAlign(TextAlign align) { _align = align; }
    TextVerticalAlign VerticalAlign() const { return _verticalAlign; }
    void SetVerticalAlign(TextVerticalAlign align) { _verticalAlign = align; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

    // Width of the widest line in interface units at the font size (no wrapping); 0 without a
    // text backend or a font.
    float MeasuredWidth() const;

    // The text laid out at pixelSize and maxWidth (0: no wrapping). Kept until the text, the size
    // or the width changes, so unchanged text is never measured again.
    const TextLayout& Layout(TextRasteriser& rasteriser, int pixelSize, float maxWidth) const;

private:
    std::string _text;
    std::uint64_t _textVersion = 0;
    struct CachedLayout {
        TextLayout layout;
        std::uint64_t textVersion = 0;
        int pixelSize = 0;
        float maxWidth = -1.0f;
        bool valid = false;
    };
    mutable CachedLayout _cached;
    mutable CachedLayout
        _measured; // MeasuredWidth's, unwrapped: a slot of its own, so the two do not evict each other
    Colour _colour{0.1f, 0.1f, 0.12f, 1.0f};
    float _fontSize = 32.0f;
    TextAlign _align = TextAlign::Center;
    TextVerticalAlign _verticalAlign = TextVerticalAlign::Middle;
    bool _wrap = false;
};

} // namespace engine
