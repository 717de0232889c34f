#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A line (or lines) of UTF-8 text on the interface, laid out in its element's UiRect. Lines break
// at "\n", and with wrapping on also at spaces where a line would overflow the rect's width.
// Font size is in interface units (reference pixels); it is rasterised at the canvas's scale.
class TextLabel : public Component {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string_view text) { _text = std::string(text); }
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

private:
    std::string _text;
    Colour _colour{0.1f, 0.1f, 0.12f, 1.0f};
    float _fontSize = 32.0f;
    TextAlign _align = TextAlign::Center;
    TextVerticalAlign _verticalAlign = TextVerticalAlign::Middle;
    bool _wrap = false;
};

} // namespace engine
