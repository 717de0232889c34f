#pragma once

#include "engine/core/Image.h"
#include "engine/render/DrawList2D.h"

#include <string>

// A CPU stand-in for the renderer: blends each quad of the list (nearest texel, rotation about
// its centre, clockwise for positive degrees in the list's y-down space) over a background.
engine::Image RasteriseDrawList(const engine::DrawList2D& list, int width, int height,
                                engine::Colour background = {0.55f, 0.75f, 0.9f, 1.0f});
// RGBA of one pixel, 0..255.
struct Rgba {
    int r, g, b, a;
};
Rgba PixelAt(const engine::Image& image, int x, int y);
bool SavePng(const engine::Image& image, const std::string& file);
