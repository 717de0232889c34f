// Draws the national flags shown on the opponents' floating name labels.
//
// Usage: flag_pictures OUTDIR   -> OUTDIR/Flags/<NAME>.png
//
// The flags are drawn from geometry instead of shipped as art so they stay
// crisp and correct; the labels only ever show them small, so the badge look
// (rounded corners, outline, gloss) matters more than fine detail.

#include "CairoPicture.h"

#include <array>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;
// Leaves room for the outline's anti-aliased edge inside the picture.
constexpr double kInset = 2.0;
constexpr double kCornerRadius = 12.0;

using picture::FromHex;
using picture::Rgb;
using picture::SetColour;

constexpr Rgb kWhite = FromHex(0xFFFFFF);

void FillRect(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
    SetColour(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void VerticalTricolour(cairo_t* cr, double w, double h, Rgb left, Rgb middle, Rgb right) {
    const double third = w / 3.0;
    FillRect(cr, 0, 0, third, h, left);
    FillRect(cr, third, 0, third, h, middle);
    FillRect(cr, 2 * third, 0, w - 2 * third, h, right);
}

void DrawFrance(cairo_t* cr, double w, double h) {
    VerticalTricolour(cr, w, h, FromHex(0x002395), kWhite, FromHex(0xED2939));
}

void DrawItaly(cairo_t* cr, double w, double h) {
    VerticalTricolour(cr, w, h, FromHex(0x009246), kWhite, FromHex(0xCE2B37));
}

void DrawGermany(cairo_t* cr, double w, double h) {
    const double third = h / 3.0;
    FillRect(cr, 0, 0, w, third, FromHex(0x000000));
    FillRect(cr, 0, third, w, third, FromHex(0xDD0000));
    FillRect(cr, 0, 2 * third, w, h - 2 * third, FromHex(0xFFCE00));
}

// Band of the given perpendicular extent [from, to] alongside the line from
// (cx, cy) in direction (dx, dy); long enough to cross the whole canvas.
void ParallelBand(cairo_t* cr, double cx, double cy, double dx, double dy, double from, double to,
                  double reach) {
    const double nx = dy;
    const double ny = -dx;
    cairo_move_to(cr, cx - dx * reach + nx * from, cy - dy * reach + ny * from);
    cairo_line_to(cr, cx + dx * reach + nx * from, cy + dy * reach + ny * from);
    cairo_line_to(cr, cx + dx * reach + nx * to, cy + dy * reach + ny * to);
    cairo_line_to(cr, cx - dx * reach + nx * to, cy - dy * reach + ny * to);
    cairo_close_path(cr);
}

void DrawUnitedKingdom(cairo_t* cr, double w, double h) {
    const Rgb blue = FromHex(0x012169);
    const Rgb red = FromHex(0xC8102E);
    // Widths follow the usual 30-unit hoist: saltire 6 (red 2), cross 10 (red 6).
    const double u = h / 30.0;
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double reach = w + h;

    FillRect(cr, 0, 0, w, h, blue);

    struct Arm {
        double cornerX;
        double cornerY;
    };
    const std::array<Arm, 4> arms = {{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    for (const Arm& arm : arms) {
        const double length = std::hypot(arm.cornerX - cx, arm.cornerY - cy);
        const double dx = (arm.cornerX - cx) / length;
        const double dy = (arm.cornerY - cy) / length;
        // Each arm lives in its own quarter so the counterchange stays put.
        cairo_save(cr);
        cairo_rectangle(cr, std::fmin(arm.cornerX, cx), std::fmin(arm.cornerY, cy), w / 2.0, h / 2.0);
        cairo_clip(cr);
        SetColour(cr, kWhite);
        ParallelBand(cr, cx, cy, dx, dy, -3 * u, 3 * u, reach);
        cairo_fill(cr);
        // The red stripe sits on the side that turns the saltire into a
        // pinwheel: broad white above it at the top of the hoist, below it at
        // the top of the fly, and so on round the flag.
        SetColour(cr, red);
        ParallelBand(cr, cx, cy, dx, dy, 0, 2 * u, reach);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    FillRect(cr, cx - 5 * u, 0, 10 * u, h, kWhite);
    FillRect(cr, 0, cy - 5 * u, w, 10 * u, kWhite);
    FillRect(cr, cx - 3 * u, 0, 6 * u, h, red);
    FillRect(cr, 0, cy - 3 * u, w, 6 * u, red);
}

void Star(cairo_t* cr, double x, double y, double outerRadius) {
    // Inner radius of a regular five-pointed star.
    const double innerRadius = outerRadius * 0.381966;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outerRadius : innerRadius;
        const double angle = -std::numbers::pi / 2 + static_cast<double>(i) * std::numbers::pi / 5;
        const double px = x + radius * std::cos(angle);
        const double py = y + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

void DrawUsa(cairo_t* cr, double w, double h) {
    const Rgb red = FromHex(0xB22234);
    const Rgb blue = FromHex(0x3C3B6E);
    const double stripe = h / 13.0;
    for (int i = 0; i < 13; ++i) {
        FillRect(cr, 0, static_cast<double>(i) * stripe, w, stripe, i % 2 == 0 ? red : kWhite);
    }

    // The canton spans the top seven stripes and two fifths of the fly, which
    // keeps it looking right on a flag shorter than the official 1.9 ratio.
    const double cantonW = w * 0.4;
    const double cantonH = 7 * stripe;
    FillRect(cr, 0, 0, cantonW, cantonH, blue);

    // 50 stars: 9 rows alternating 6 and 5, on a grid of 12 x 10 steps.
    const double stepX = cantonW / 12.0;
    const double stepY = cantonH / 10.0;
    // Star diameter is about 0.97 of the horizontal step on the real flag.
    const double outerRadius = 0.973 * stepX / 2.0;
    SetColour(cr, kWhite);
    for (int row = 0; row < 9; ++row) {
        const bool longRow = row % 2 == 0;
        const int count = longRow ? 6 : 5;
        for (int k = 0; k < count; ++k) {
            const double column = longRow ? 2.0 * k + 1.0 : 2.0 * k + 2.0;
            Star(cr, column * stepX, static_cast<double>(row + 1) * stepY, outerRadius);
        }
    }
    cairo_fill(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -quarter, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
    cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void Gloss(cairo_t* cr, double w, double h) {
    // A soft sheen over the upper half, bowed like light on a curved badge.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h * 0.38);
    cairo_curve_to(cr, w * 0.7, h * 0.52, w * 0.3, h * 0.52, 0, h * 0.44);
    cairo_close_path(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 0, h * 0.52);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, 0.20);
    cairo_pattern_add_color_stop_rgba(sheen, 1.0, 1, 1, 1, 0.03);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);

    // A touch of shade at the bottom so the badge reads as raised.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, h * 0.6, 0, h);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, 0, 0, 0, 0.10);
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void Outline(cairo_t* cr, double x, double y, double w, double h) {
    // Two strokes of different width fake a soft edge without a blur pass.
    RoundedRect(cr, x, y, w, h, kCornerRadius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.32);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // Faint inner highlight so dark flags keep a visible rim.
    RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, kCornerRadius - 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

using DrawFn = void (*)(cairo_t*, double, double);

struct Flag {
    std::string_view fileStem;
    DrawFn draw;
};

constexpr std::array<Flag, 5> kFlags = {{
    {"FRANCE", DrawFrance},
    {"GERMAN", DrawGermany},
    {"ITALY", DrawItaly},
    {"UK", DrawUnitedKingdom},
    {"USA", DrawUsa},
}};

// Returns an empty string on success, otherwise what went wrong.
std::string Render(const Flag& flag, const std::filesystem::path& file) {
    return picture::WritePng(kWidth, kHeight, file, [&flag](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
        const double w = kWidth - 2 * kInset;
        const double h = kHeight - 2 * kInset;
        cairo_save(cr);
        RoundedRect(cr, kInset, kInset, w, h, kCornerRadius);
        cairo_clip(cr);
        cairo_translate(cr, kInset, kInset);
        flag.draw(cr, w, h);
        Gloss(cr, w, h);
        cairo_restore(cr);
        Outline(cr, kInset, kInset, w, h);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "flag_pictures");
        return 1;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Flags";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "flag_pictures: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const Flag& flag : kFlags) {
        const std::filesystem::path file = dir / (std::string(flag.fileStem) + ".png");
        const std::string error = Render(flag, file);
        if (!error.empty()) {
            std::fprintf(stderr, "flag_pictures: cannot write %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
