#pragma once

#include "engine/ui/TextRasteriser.h"

namespace engine {

// The interface's text backend without a font: every character (UTF-8 code point) is half the
// pixel size wide and a line 1.2 times its size tall; nothing is rasterised. Game-logic tests
// measure with it, so layouts that depend on text widths run without SDL_ttf.
class HeadlessText final : public TextRasteriser {
public:
    bool Ready() const override { return true; }
    int LineHeight(int pixelSize) override;
    ImagePtr RenderLine(std::string_view, int) override { return nullptr; }

protected:
    float MeasureLine(std::string_view line, int pixelSize) override;
};

} // namespace engine
