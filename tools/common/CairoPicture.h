// What the build-time picture tools share: colours given as hex and a checked way to draw one
// picture into a PNG file.
#pragma once

#include <cairo.h>
#include <filesystem>
#include <memory>
#include <string>

namespace picture {

struct Rgb {
    double r;
    double g;
    double b;
};

constexpr Rgb FromHex(unsigned value) {
    return {static_cast<double>((value >> 16) & 0xFFu) / 255.0,
            static_cast<double>((value >> 8) & 0xFFu) / 255.0, static_cast<double>(value & 0xFFu) / 255.0};
}

inline void SetColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Draws a width x height picture with draw(cr) and writes it to file. Empty on success, else what
// went wrong (cairo reports failed writes and closes as a write error).
template <class Draw>
std::string WritePng(int width, int height, const std::filesystem::path& file, Draw draw) {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return cairo_status_to_string(cairo_surface_status(surface.get()));
    }
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                                     &cairo_destroy);
    cairo_t* cr = context.get();
    draw(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        return cairo_status_to_string(cairo_status(cr));
    }
    cairo_surface_flush(surface.get());
    const cairo_status_t written = cairo_surface_write_to_png(surface.get(), file.c_str());
    return written == CAIRO_STATUS_SUCCESS ? std::string() : cairo_status_to_string(written);
}

} // namespace picture
