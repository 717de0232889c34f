// Draws the game's application icon: a trapdoor springing open under a contestant, a question
// above. Drawn from geometry at each size so small sizes stay crisp.
//
// Usage: icon_pictures OUTDIR NAME SIZE...   -> OUTDIR/hicolor/<SIZE>x<SIZE>/apps/NAME.png

#include "CairoPicture.h"

#include <array>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

namespace {

// Rounded square with a margin, as desktop icons usually are; in units of the icon's side.
constexpr double kMargin = 0.04;
constexpr double kCorner = 0.18;

using picture::FromHex;
using picture::Rgb;
using picture::SetColour;

void Polygon(cairo_t* cr, std::initializer_list<std::array<double, 2>> points, Rgb c) {
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) {
            cairo_move_to(cr, x, y);
            first = false;
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    SetColour(cr, c);
    cairo_fill(cr);
}

void RoundedSquare(cairo_t* cr) {
    const double a = kMargin;
    const double b = 1.0 - kMargin;
    const double r = kCorner;
    const double quarter = std::numbers::pi / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, b - r, a + r, r, -quarter, 0.0);
    cairo_arc(cr, b - r, b - r, r, 0.0, quarter);
    cairo_arc(cr, a + r, b - r, r, quarter, 2.0 * quarter);
    cairo_arc(cr, a + r, a + r, r, 2.0 * quarter, 3.0 * quarter);
    cairo_close_path(cr);
}

// Everything in a 1 x 1 square.
void DrawIcon(cairo_t* cr) {
    RoundedSquare(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.42, 0.78, 0.98);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.16, 0.42, 0.80);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // The platform seen from above and in front, the trap open in its top face.
    const Rgb top = FromHex(0xF4A340);
    const Rgb front = FromHex(0xB8641E);
    const Rgb hole = FromHex(0x2A1A10);
    const Rgb door = FromHex(0x8A4A18);
    const Rgb body = FromHex(0xFFD23F);
    const Rgb ink = FromHex(0x2A1A10);
    Polygon(cr, {{0.10, 0.72}, {0.90, 0.72}, {0.78, 0.56}, {0.22, 0.56}}, top);
    Polygon(cr, {{0.10, 0.72}, {0.90, 0.72}, {0.90, 0.83}, {0.10, 0.83}}, front);
    Polygon(cr, {{0.32, 0.69}, {0.68, 0.69}, {0.64, 0.59}, {0.36, 0.59}}, hole);
    // The two doors hang down from the hole's sides.
    Polygon(cr, {{0.32, 0.69}, {0.36, 0.59}, {0.39, 0.62}, {0.36, 0.69}}, door);
    Polygon(cr, {{0.68, 0.69}, {0.64, 0.59}, {0.61, 0.62}, {0.64, 0.69}}, door);

    // The contestant dropping through, arms up: everything below the hole's front edge is hidden.
    cairo_save(cr);
    cairo_rectangle(cr, 0.0, 0.0, 1.0, 0.69);
    cairo_clip(cr);
    SetColour(cr, body);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.035);
    cairo_move_to(cr, 0.45, 0.62);
    cairo_line_to(cr, 0.38, 0.50);
    cairo_move_to(cr, 0.55, 0.62);
    cairo_line_to(cr, 0.62, 0.50);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0.445, 0.58, 0.11, 0.12);
    cairo_fill(cr);
    cairo_arc(cr, 0.50, 0.555, 0.062, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr);
    SetColour(cr, ink);
    for (double x : {0.478, 0.522}) {
        cairo_arc(cr, x, 0.545, 0.011, 0.0, 2.0 * std::numbers::pi);
        cairo_fill(cr);
    }
    // A mouth open in surprise.
    cairo_arc(cr, 0.50, 0.578, 0.014, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr);
    cairo_restore(cr);

    // The question: a white bubble with its tail towards the contestant.
    cairo_arc(cr, 0.50, 0.27, 0.19, 0.0, 2.0 * std::numbers::pi);
    SetColour(cr, FromHex(0xFFFFFF));
    cairo_fill(cr);
    Polygon(cr, {{0.44, 0.42}, {0.56, 0.42}, {0.50, 0.48}}, FromHex(0xFFFFFF));
    SetColour(cr, FromHex(0xE8453C));
    cairo_set_line_width(cr, 0.055);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, 0.50, 0.225, 0.07, std::numbers::pi * 1.05, std::numbers::pi * 2.35);
    cairo_line_to(cr, 0.50, 0.305);
    cairo_stroke(cr);
    cairo_arc(cr, 0.50, 0.375, 0.03, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Empty on success, else what went wrong.
std::string Render(int size, const std::filesystem::path& file) {
    return picture::WritePng(size, size, file, [size](cairo_t* cr) {
        cairo_scale(cr, size, size);
        DrawIcon(cr);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME SIZE...\n", argc > 0 ? argv[0] : "icon_pictures");
        return 1;
    }
    for (int arg = 3; arg < argc; ++arg) {
        const int size = std::atoi(argv[arg]);
        if (size <= 0 || size > 4096) {
            std::fprintf(stderr, "icon_pictures: not a size: %s\n", argv[arg]);
            return 1;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "icon_pictures: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
        const std::filesystem::path file = dir / (std::string(argv[2]) + ".png");
        if (const std::string error = Render(size, file); !error.empty()) {
            std::fprintf(stderr, "icon_pictures: cannot write %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
