/*
 * Paints a list of quads into an RGBA image on the CPU, so that tests can check pixels without a
 * graphics device. Colours build up in a float buffer in list order, later quads over earlier
 * ones, and are rounded to bytes once at the end, so stacked translucent quads gather no rounding
 * error. Two small helpers read a pixel back and write an image out as PNG.
 */
#include "DrawListRaster.h"

#include "engine/platform/PngFile.h"

#include <algorithm>
#include <cmath>

engine::Image RasteriseDrawList(const engine::DrawList2D& list, int width, int height,
                                engine::Colour background) {
    std::vector<float> rgb(static_cast<std::size_t>(width * height) * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = background.r;
        rgb[i + 1] = background.g;
        rgb[i + 2] = background.b;
    }
    for (const engine::Quad2D& quad : list.quads) {
        const float cx = quad.x + quad.width * 0.5f;
        const float cy = quad.y + quad.height * 0.5f;
        const float angle = quad.rotationDegrees * 3.14159265f / 180.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        // Half the diagonal bounds the quad at whatever angle it is turned: a 60 x 80 quad reaches
        // 50 pixels from its centre. The box only limits the scan; the u, v test below decides
        // what is painted.
        const float reach = 0.5f * std::hypot(quad.width, quad.height);
        const int x0 = std::max(0, static_cast<int>(cx - reach)),
                  x1 = std::min(width, static_cast<int>(cx + reach) + 1);
        const int y0 = std::max(0, static_cast<int>(cy - reach)),
                  y1 = std::min(height, static_cast<int>(cy + reach) + 1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Back into the quad's own frame.
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                // Turns the offset by minus the angle. At 90 degrees c is 0 and s is 1, so a pixel
                // 10 below the centre (dx 0, dy 10) gives lx 10, ly 0: the quad's right side
                // points down, which is clockwise with y down.
                const float lx = c * dx + s * dy, ly = -s * dx + c * dy;
                const float u = lx / quad.width + 0.5f, v = ly / quad.height + 0.5f;
                if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) {
                    continue;
                }
                float r = quad.colour.r, g = quad.colour.g, b = quad.colour.b, a = quad.colour.a;
                if (quad.image) {
                    const float tu = quad.u0 + (quad.u1 - quad.u0) * u,
                                tv = quad.v0 + (quad.v1 - quad.v0) * v;
                    // The clamp matters at the far edge: a mirrored quad with u0 = 1 gives texel 4
                    // of a 4-wide image at u = 0, which becomes 3.
                    const int ix = std::clamp(static_cast<int>(tu * static_cast<float>(quad.image->Width())),
                                              0, quad.image->Width() - 1);
                    const int iy = std::clamp(static_cast<int>(tv * static_cast<float>(quad.image->Height())),
                                              0, quad.image->Height() - 1);
                    const std::uint8_t* p =
                        quad.image->Pixels() + static_cast<std::size_t>((iy * quad.image->Width() + ix) * 4);
                    r *= p[0] / 255.0f;
                    g *= p[1] / 255.0f;
                    b *= p[2] / 255.0f;
                    a *= p[3] / 255.0f;
                }
                float* out = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
                out[0] += (r - out[0]) * a;
                out[1] += (g - out[1]) * a;
                out[2] += (b - out[2]) * a;
            }
        }
    }
    engine::Image image(width, height);
    for (int i = 0; i < width * height; ++i) {
        for (int k = 0; k < 3; ++k) {
            // Clamped before scaling, since a tint above 1 would otherwise wrap round in the byte.
            image.Pixels()[i * 4 + k] = static_cast<std::uint8_t>(
                std::lround(std::clamp(rgb[static_cast<std::size_t>(i * 3 + k)], 0.0f, 1.0f) * 255.0f));
        }
        image.Pixels()[i * 4 + 3] = 255;
    }
    return image;
}

// The caller keeps x and y inside the image. In a 4-wide image (3, 1) is pixel 7, at byte 28.
Rgba PixelAt(const engine::Image& image, int x, int y) {
    const std::uint8_t* p = image.Pixels() + static_cast<std::size_t>((y * image.Width() + x) * 4);
    return {p[0], p[1], p[2], p[3]};
}

bool SavePng(const engine::Image& image, const std::string& file) {
    std::string error;
    return engine::SavePng(image, file, error);
}
