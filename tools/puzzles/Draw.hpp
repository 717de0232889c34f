// Drawing primitives shared by the puzzle pictures: faceted ("low-poly") fills
// with a soft darker outline, on top of plain cairo.
#pragma once

#include <cairo.h>
#include <vector>

namespace puzzles {

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

constexpr Rgb hexColour(unsigned rgb) {
    return {static_cast<double>((rgb >> 16) & 0xFFu) / 255.0, static_cast<double>((rgb >> 8) & 0xFFu) / 255.0,
            static_cast<double>(rgb & 0xFFu) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) {
    return mix(c, {1.0, 1.0, 1.0}, t);
}
inline Rgb darker(Rgb c, double t) {
    return mix(c, {0.0, 0.0, 0.0}, t);
}
// A deeper shade of the fill pulled slightly towards ink blue: reads as an
// outline without the harshness of black.
Rgb outlineOf(Rgb fill);

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Angles are in degrees, clockwise from "east" because cairo's y axis points
// down; -90 is twelve o'clock.
Pt polar(Pt centre, double radius, double degrees);
std::vector<Pt> regularPolygon(Pt centre, double radius, int corners, double startDegrees);
std::vector<Pt> ellipsePolygon(Pt centre, double rx, double ry, int corners);
// Points on an arc from `fromDeg` to `toDeg`, both ends included.
std::vector<Pt> arcPoints(Pt centre, double radius, double fromDeg, double toDeg, int segments);
Pt centroid(const std::vector<Pt>& points);

void polygonPath(cairo_t* cr, const std::vector<Pt>& points);

struct Style {
    Rgb fill{};
    double lineWidth = 4.0;
    // How strongly facets turned towards or away from the light differ.
    double shading = 1.0;
    // Outline colour; when unset, derived from the fill.
    bool customOutline = false;
    Rgb outline{};
};

// Fills a polygon as a fan of triangles around `apex`, each shaded by which way
// it faces, then outlines it. This is the game's low-poly look.
void facetedPolygon(cairo_t* cr, const std::vector<Pt>& points, Pt apex, const Style& style);
// Same, with the apex nudged from the centroid towards the light.
void facetedPolygon(cairo_t* cr, const std::vector<Pt>& points, const Style& style);
// A band between two closed polygons with the same number of points.
void facetedRing(cairo_t* cr, const std::vector<Pt>& outer, const std::vector<Pt>& inner, const Style& style);
// Small round details (pips, seeds, pepperoni): too small for facets.
void flatDisc(cairo_t* cr, Pt centre, double radius, Rgb fill, double lineWidth);
void thickLine(cairo_t* cr, Pt from, Pt to, double width, Rgb colour);

} // namespace puzzles
