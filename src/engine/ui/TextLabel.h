#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace engine {

// A line (or lines) of UTF-8 text on the interface.
class TextLabel : public Component {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string_view text) { _text = std::string(text); }
    Colour TextColour() const { return _colour; }
    void SetTextColour(Colour colour) { _colour = colour; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float pixels) { _fontSize = pixels; }

private:
    std::string _text;
    Colour _colour{0.1f, 0.1f, 0.12f, 1.0f};
    float _fontSize = 32.0f;
};

} // namespace engine
