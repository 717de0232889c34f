#include "scenes/TextFit.h"

#include <algorithm>
#include <cmath>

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
}
