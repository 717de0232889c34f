/*
 * Draws shaded polygons, rings, discs and lines on a cairo context. The point builders return open
 * vertex lists, which the faceted functions split into triangles, colour by direction to a fixed
 * light, and finish with an outline stroked over the facets. Line settings and colours are kept
 * from the caller by cairo_save and cairo_restore. The current path is not part of that saved
 * state, so each shape must use up or clear its own.
 */
#include "Draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace puzzles {

namespace {

// Light from the upper left, as in the game's scenes.
constexpr Pt kLight{-0.54, -0.84};

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

Rgb facetColour(Rgb base, Pt apex, Pt a, Pt b, std::size_t index, double shading) {
    const Pt mid{(a.x + b.x) / 2.0 - apex.x, (a.y + b.y) / 2.0 - apex.y};
    const double len = std::hypot(mid.x, mid.y);
    // Cosine of the angle between the facet's outward direction and the light, since kLight is
    // close to unit length: near 1 facing it, near -1 facing away. A midpoint lying on the apex
    // has no direction and counts as 0.
    const double facing = len > 0.0 ? (mid.x * kLight.x + mid.y * kLight.y) / len : 0.0;
    // A little alternation keeps neighbouring facets apart even where the
    // light hits them equally.
    const double jitter = index % 2 == 0 ? 0.035 : -0.02;
    const double k = facing * shading + jitter;
    // At shading 1, an even facet facing the light has k of about 1.035 and moves 31% towards
    // white; an odd one facing away has about -1.02 and moves 17% towards black.
    return k >= 0.0 ? lighter(base, 0.30 * k) : darker(base, 0.17 * -k);
}

void fillTriangle(cairo_t* cr, Pt a, Pt b, Pt c, Rgb colour) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    // A hairline in the same colour hides the anti-aliasing seam between facets.
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void strokeOutline(cairo_t* cr, const Style& style) {
    if (style.lineWidth <= 0.0) {
        // Drops the path the caller built, which would otherwise join the next shape's fill.
        cairo_new_path(cr);
        return;
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, style.lineWidth);
    setColour(cr, style.customOutline ? style.outline : outlineOf(style.fill));
    cairo_stroke(cr);
}

} // namespace

// Linear per channel and not clamped: t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb outlineOf(Rgb fill) {
    return mix(darker(fill, 0.42), hexColour(0x2B2F55), 0.22);
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

Pt polar(Pt centre, double radius, double degrees) {
    return {centre.x + radius * std::cos(radians(degrees)), centre.y + radius * std::sin(radians(degrees))};
}

std::vector<Pt> regularPolygon(Pt centre, double radius, int corners, double startDegrees) {
    std::vector<Pt> points;
    for (int i = 0; i < corners; ++i) {
        // Four corners from -90 give -90, 0, 90 and 180 degrees. The first point is not repeated
        // at the end, as polygonPath closes the shape.
        points.push_back(polar(centre, radius, startDegrees + 360.0 * i / corners));
    }
    return points;
}

std::vector<Pt> ellipsePolygon(Pt centre, double rx, double ry, int corners) {
    std::vector<Pt> points;
    for (int i = 0; i < corners; ++i) {
        const double a = radians(-90.0 + 360.0 * i / corners);
        points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return points;
}

std::vector<Pt> arcPoints(Pt centre, double radius, double fromDeg, double toDeg, int segments) {
    std::vector<Pt> points;
    for (int i = 0; i <= segments; ++i) {
        // Needs at least one segment because of the division; 0 to 90 in 3 segments gives 0, 30,
        // 60 and 90.
        points.push_back(polar(centre, radius, fromDeg + (toDeg - fromDeg) * i / segments));
    }
    return points;
}

// Mean of the vertices, not of the area, so crowded vertices pull it towards them. The list must
// not be empty.
Pt centroid(const std::vector<Pt>& points) {
    Pt sum;
    for (const Pt& p : points) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const auto n = static_cast<double>(points.size());
    return {sum.x / n, sum.y / n};
}

void polygonPath(cairo_t* cr, const std::vector<Pt>& points) {
    // Starts a separate outline, so the first cairo_line_to acts as a move and successive calls
    // can stack several polygons in one path.
    cairo_new_sub_path(cr);
    for (const Pt& p : points) {
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
}

void facetedPolygon(cairo_t* cr, const std::vector<Pt>& points, Pt apex, const Style& style) {
    cairo_save(cr);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Pt a = points[i];
        const Pt b = points[(i + 1) % points.size()];
        fillTriangle(cr, apex, a, b, facetColour(style.fill, apex, a, b, i, style.shading));
    }
    polygonPath(cr, points);
    strokeOutline(cr, style);
    cairo_restore(cr);
}

void facetedPolygon(cairo_t* cr, const std::vector<Pt>& points, const Style& style) {
    const Pt c = centroid(points);
    double reach = 0.0;
    for (const Pt& p : points) {
        reach = std::max(reach, std::hypot(p.x - c.x, p.y - c.y));
    }
    // With a farthest vertex 100 away, the apex shifts by about (-6.5, -10.1).
    facetedPolygon(cr, points, {c.x + kLight.x * 0.12 * reach, c.y + kLight.y * 0.12 * reach}, style);
}

void facetedRing(cairo_t* cr, const std::vector<Pt>& outer, const std::vector<Pt>& inner,
                 const Style& style) {
    cairo_save(cr);
    const Pt c = centroid(outer);
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Rgb colour = facetColour(style.fill, c, outer[i], outer[j], i, style.shading);
        // Two triangles fill the quad between matching edges. Points pair up by index, so both
        // lists must run the same way round; sharing one colour makes the quad read as a single
        // facet.
        fillTriangle(cr, outer[i], outer[j], inner[j], colour);
        fillTriangle(cr, outer[i], inner[j], inner[i], colour);
    }
    polygonPath(cr, outer);
    polygonPath(cr, inner);
    strokeOutline(cr, style);
    cairo_restore(cr);
}

void flatDisc(cairo_t* cr, Pt centre, double radius, Rgb fill, double lineWidth) {
    cairo_save(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0.0, 2.0 * std::numbers::pi);
    setColour(cr, fill);
    if (lineWidth > 0.0) {
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, lineWidth);
        setColour(cr, outlineOf(fill));
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void thickLine(cairo_t* cr, Pt from, Pt to, double width, Rgb colour) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    setColour(cr, colour);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    // Round caps add half the width at each end.
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace puzzles
