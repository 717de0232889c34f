#include "engine/ui/TextLabel.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TextLabel::MeasuredWidth() const {
    TextRasteriser* text = GetEngine().Interface().TextOrNull();
    if (text == nullptr) {
        return 0.0f;
    }
    const int pixels = std::max(1, static_cast<int>(std::lround(_fontSize)));
    float widest = 0.0f;
    for (const std::string& line : text->Lines(_text, pixels, 0.0f)) {
        widest = std::max(widest, text->LineWidth(line, pixels));
    }
    // Measured at a whole pixel size; scaled back to the label's exact size.
    return widest * _fontSize / static_cast<float>(pixels);
}

} // namespace engine
