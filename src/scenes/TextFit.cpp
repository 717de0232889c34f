#include "scenes/TextFit.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace {

// The first count code points of text, and an ellipsis.
std::string Cut(const std::string& text, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t seen = 0; bytes < text.size(); ++bytes) {
        if ((static_cast<unsigned char>(text[bytes]) & 0xC0u) != 0x80u && seen++ == count) {
            break;
        }
    }
    return text.substr(0, bytes) + "\u2026";
}

} // namespace

void TextFit::OnFrame() {
    const engine::TextLabel* label = _label.Get();
    if (label != nullptr && (!_hasFitted || label->Text() != _fitted)) {
        Fit();
    }
}

void TextFit::Fit() {
    engine::TextLabel* label = _label.Get();
    if (label == nullptr) {
        return;
    }
    _fitted = label->Text();
    _hasFitted = true;
    label->SetFontSize(_maxFontSize);
    float width = label->MeasuredWidth();
    if (width > _width && width > 0.0f) {
        // Width follows the size closely; whole-pixel rasterising can leave it a hair over, so
        // step down until it fits.
        float size = std::max(_minFontSize, std::floor(_maxFontSize * _width / width));
        label->SetFontSize(size);
        width = label->MeasuredWidth();
        while (width > _width && size > _minFontSize) {
            size = std::max(_minFontSize, size - 1.0f);
            label->SetFontSize(size);
            width = label->MeasuredWidth();
        }
    }
    const float over = std::max(0.0f, width - _width);
    const float growth = std::min(_maxGrowth, std::ceil(over / GrowthStep) * GrowthStep);
    if (growth != _growth) {
        _growth = growth;
        if (_grow) {
            _grow(growth);
        }
    }
    // Longer than anything the game gives (a save edited by hand): cut, so it never runs out of
    // its box over its neighbours.
    if (width > _width + growth) {
        const std::string full = label->Text();
        std::size_t keep = engine::Utf8Length(full);
        std::size_t low = 0;
        while (low < keep) {
            const std::size_t mid = (low + keep + 1) / 2;
            label->SetText(Cut(full, mid));
            if (label->MeasuredWidth() <= _width + growth) {
                low = mid;
            } else {
                keep = mid - 1;
            }
        }
        label->SetText(Cut(full, low));
        _fitted = label->Text();
    }
}

TextFit& TextFit::AddTo(engine::TextLabel& label, float width, float minFontSize, float maxFontSize) {
    auto& fit = label.Object().AddComponent<TextFit>();
    fit._label = label;
    fit._maxFontSize = maxFontSize;
    fit._minFontSize = minFontSize;
    fit._width = width;
    return fit;
}
