/*
 * Holds the fixed set of 256 by 256 puzzle pictures as named drawing functions and finds them by
 * name. Builders such as counted, die, shape, pizza and clock take a few parameters and return a
 * closure, so building the table draws nothing; the cairo calls run when a caller invokes a
 * picture's draw on its own context. The closures work in one coordinate space with y growing
 * downwards, so a caller wanting another size or place sets the cairo transform first. Angles
 * given to polar and arcPoints are degrees, with -90 at twelve o'clock and larger values going
 * clockwise. The table is built on first use and then shared, unchanged, by both lookups.
 */
#include "Pictures.hpp"

#include "Draw.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace puzzles {

namespace {

using Drawing = std::function<void(cairo_t*)>;
using ItemDrawer = void (*)(cairo_t*, Pt, double);

// The point (128, 128), which the single-item drawings and the shapes are built around.
constexpr Pt kMiddle{kPictureSize / 2.0, kPictureSize / 2.0};

// Outlines scale with the item, but stay visible on small items and never get
// heavy on big ones.
double lineFor(double size) {
    // The lower limit takes over below a size of about 71 and the upper one above about 143, so a
    // lone item of size 150 gets a line of 5.0 rather than 5.25.
    return std::clamp(size * 0.035, 2.5, 5.0);
}

// ---------------------------------------------------------------- counting

// Rows as even as possible, fuller rows on top, so a child can count row by row.
std::vector<Pt> gridLayout(int count, double& itemSize) {
    // The count must be at least 1, since zero would make perRow zero and the next division fail.
    // The margin leaves room for outlines and for parts that reach past the nominal item size.
    const double margin = 12.0;
    const double span = kPictureSize - 2.0 * margin;
    // The rounded-up square root gives a nearly square grid, and the rounded-up division finds how
    // many rows it takes. Seven items give perRow 3 and rows 3; fourteen give 4 and 4.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + perRow - 1) / perRow;
    // Cells are square, so the tighter of the two directions decides. Items fill 92 percent of a
    // cell to keep neighbours apart, and the cap of 150 stops a single item from filling the whole
    // picture: its cell is 232, which would otherwise make it 213.
    const double cell = std::min(span / perRow, span / rows);
    itemSize = std::min(cell * 0.92, 150.0);

    std::vector<Pt> centres;
    // The remainder is handed out one item at a time from the top row down. Seven items in three
    // rows have base 2 and extra 1, giving rows of 3, 2 and 2. No row gets more than perRow items,
    // so the cell width found above still fits.
    const int base = count / rows;
    const int extra = count % rows;
    const double top = kMiddle.y - cell * rows / 2.0;
    for (int row = 0; row < rows; ++row) {
        const int inRow = base + (row < extra ? 1 : 0);
        // Each row is centred on its own width, so a shorter row sits in the middle instead of
        // lining up with the left edge of the row above.
        const double left = kMiddle.x - cell * inRow / 2.0;
        for (int i = 0; i < inRow; ++i) {
            centres.push_back({left + cell * (i + 0.5), top + cell * (row + 0.5)});
        }
    }
    return centres;
}

// Only the count and a plain function pointer are captured; the layout is worked out again at each
// drawing.
Drawing counted(int count, ItemDrawer item) {
    return [count, item](cairo_t* cr) {
        double size = 0.0;
        // The range expression is evaluated once, before the first pass, so gridLayout has already
        // filled in size by the time the body uses it.
        for (const Pt& c : gridLayout(count, size)) {
            item(cr, c, size);
        }
    };
}

// Lays a translucent white patch over what is already painted, so it has to be called after the
// body it lights up. The save and restore keep the white source from leaking into later drawing.
void shine(cairo_t* cr, const std::vector<Pt>& points, double alpha) {
    cairo_save(cr);
    polygonPath(cr, points);
    setColour(cr, {1.0, 1.0, 1.0}, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawApple(cairo_t* cr, Pt c, double size) {
    // Everything below is a multiple of r, so the apple keeps its proportions at any size. The
    // body sits 5 percent low to make room for the stem and leaf above it.
    const double r = 0.40 * size;
    const Pt body{c.x, c.y + 0.05 * size};
    std::vector<Pt> outline;
    constexpr int kCorners = 16;
    for (int i = 0; i < kCorners; ++i) {
        // Starts at the top and runs clockwise, because sine drives x and minus cosine drives y.
        // Corner 0 is therefore the top, corners 1 and 15 are its neighbours and corner 8 is the
        // bottom, which the special cases below depend on.
        const double a = 2.0 * std::numbers::pi * i / kCorners;
        Pt p{body.x + r * 1.04 * std::sin(a), body.y - r * 0.96 * std::cos(a)};
        // The dip where the stem grows, and a slight flattening underneath.
        if (i == 0) {
            p.y += 0.22 * r;
        } else if (i == 1 || i == kCorners - 1) {
            // Moving down means adding to y. The top corner drops from 0.96 r to 0.74 r above the
            // centre while its neighbours hardly move, which makes the notch.
            p.y += 0.06 * r;
        } else if (i == kCorners / 2) {
            p.y -= 0.07 * r;
        }
        outline.push_back(p);
    }
    const double line = lineFor(size);
    // The same segment is drawn twice, first wider in the outline colour and then narrower in
    // brown, which leaves a border of half a line width on each side. Both go before the body: the
    // stem starts 0.70 r above the centre and the notch reaches up to 0.74 r, so the red covers
    // its lower end.
    thickLine(cr, {body.x, body.y - 0.70 * r}, {body.x + 0.10 * r, body.y - 1.14 * r}, 0.13 * r + line,
              outlineOf(hexColour(0x8A5A36)));
    thickLine(cr, {body.x, body.y - 0.70 * r}, {body.x + 0.10 * r, body.y - 1.14 * r}, 0.13 * r,
              hexColour(0x8A5A36));
    facetedPolygon(cr, outline, {.fill = hexColour(0xEA3D3F), .lineWidth = line});
    shine(cr,
          {{body.x - 0.62 * r, body.y - 0.30 * r},
           {body.x - 0.42 * r, body.y - 0.62 * r},
           {body.x - 0.30 * r, body.y - 0.52 * r},
           {body.x - 0.50 * r, body.y - 0.18 * r}},
          0.55);

    // The leaf is a four-cornered shape starting near the stem and leaning right. It is drawn last
    // so that it lies over both the stem and the body.
    const Pt base{body.x + 0.08 * r, body.y - 0.98 * r};
    const Pt upper{body.x + 0.32 * r, body.y - 1.24 * r};
    const Pt tip{body.x + 0.66 * r, body.y - 1.18 * r};
    const Pt lower{body.x + 0.40 * r, body.y - 0.94 * r};
    facetedPolygon(cr, {base, upper, tip, lower},
                   {base.x + 0.5 * (tip.x - base.x), base.y + 0.5 * (tip.y - base.y)},
                   {.fill = hexColour(0x5CC24A), .lineWidth = line * 0.8});
}

void drawStrawberry(cairo_t* cr, Pt c, double size) {
    const double u = 0.46 * size;
    // Turns strawberry coordinates, about -1 to 1 with y downwards, into picture coordinates and
    // moves them down by 0.06 units to balance the stem. At size 150 a unit is 69 pixels, so (0,
    // 0.88) lands about 65 pixels below c.
    auto at = [&](double x, double y) { return Pt{c.x + x * u, c.y + (y + 0.06) * u}; };
    const double line = lineFor(size);
    const std::vector<Pt> body = {at(-0.80, -0.42), at(-0.50, -0.60), at(0.00, -0.55), at(0.50, -0.60),
                                  at(0.80, -0.42),  at(0.86, -0.08),  at(0.66, 0.34),  at(0.34, 0.70),
                                  at(0.00, 0.88),   at(-0.34, 0.70),  at(-0.66, 0.34), at(-0.86, -0.08)};
    facetedPolygon(cr, body, at(-0.15, -0.10), {.fill = hexColour(0xF0384E), .lineWidth = line});
    constexpr std::array<Pt, 11> kSeeds = {{{-0.45, -0.26},
                                            {0.00, -0.30},
                                            {0.45, -0.26},
                                            {-0.60, 0.04},
                                            {-0.20, 0.02},
                                            {0.20, 0.02},
                                            {0.60, 0.04},
                                            {-0.32, 0.34},
                                            {0.32, 0.34},
                                            {0.00, 0.38},
                                            {0.00, 0.64}}};
    // The seeds have to follow the body, which would cover them, and their zero line width asks
    // for discs without an outline.
    for (const Pt& s : kSeeds) {
        flatDisc(cr, at(s.x, s.y), 0.055 * u, hexColour(0xFFE27A), 0.0);
    }
    // A leafy crown: a five-pointed star squashed flat.
    std::vector<Pt> crown;
    for (int i = 0; i < 10; ++i) {
        const double a = (90.0 + 36.0 * i) * std::numbers::pi / 180.0;
        // Even corners are leaf tips at 0.50 and odd ones are the notches at 0.16. With y
        // downwards the first angle of 90 degrees points a leaf straight down, and the factor 0.55
        // on the sine does the squashing: that tip ends at -0.60 + 0.275 = -0.325.
        const double rr = i % 2 == 0 ? 0.50 : 0.16;
        crown.push_back(at(rr * std::cos(a), -0.60 + 0.55 * rr * std::sin(a)));
    }
    // The stem is a wide dark line under a narrower green one. The crown comes after it and hides
    // the end where it meets the fruit.
    thickLine(cr, at(0.0, -0.66), at(0.08, -0.96), 0.10 * u + line, outlineOf(hexColour(0x3E9B3A)));
    thickLine(cr, at(0.0, -0.66), at(0.08, -0.96), 0.10 * u, hexColour(0x3E9B3A));
    facetedPolygon(cr, crown, at(0.0, -0.62), {.fill = hexColour(0x4CBB47), .lineWidth = line * 0.8});
}

void drawStar(cairo_t* cr, Pt c, double size) {
    const double outer = 0.48 * size;
    // A five-pointed star is taller above its centre than below it.
    const Pt centre{c.x, c.y + 0.09 * outer};
    std::vector<Pt> points;
    for (int i = 0; i < 10; ++i) {
        // Tips and notches alternate every 36 degrees, starting with a tip at the top.
        points.push_back(polar(centre, i % 2 == 0 ? outer : outer * 0.47, -90.0 + 36.0 * i));
    }
    facetedPolygon(cr, points, centre,
                   {.fill = hexColour(0xFFC62E), .lineWidth = lineFor(size), .shading = 1.3});
}

// ---------------------------------------------------------------- dice

const Rgb kDieFace = hexColour(0xFFFBF2);
const Rgb kPip = hexColour(0x2E3A6B);

std::vector<Pt> roundedSquare(Pt c, double half, double corner) {
    std::vector<Pt> points;
    // These are the centres of the corner arcs, listed clockwise from the top right. The order
    // must match the start angles in the loop: the top right arc runs from -90 to 0, the bottom
    // right from 0 to 90, and so on. The straight sides come from joining the end of one arc to
    // the start of the next.
    const std::array<Pt, 4> corners = {{{c.x + half - corner, c.y - half + corner},
                                        {c.x + half - corner, c.y + half - corner},
                                        {c.x - half + corner, c.y + half - corner},
                                        {c.x - half + corner, c.y - half + corner}}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const double start = -90.0 + 90.0 * static_cast<double>(i);
        for (const Pt& p : arcPoints(corners[i], corner, start, start + 90.0, 3)) {
            points.push_back(p);
        }
    }
    return points;
}

void drawDie(cairo_t* cr, Pt c, double size, int pips) {
    const double half = 0.44 * size;
    facetedPolygon(cr, roundedSquare(c, half, 0.24 * half), {c.x - 0.08 * half, c.y - 0.08 * half},
                   {.fill = kDieFace,
                    .lineWidth = lineFor(size) * 1.1,
                    .shading = 0.45,
                    .customOutline = true,
                    .outline = hexColour(0x8B93AE)});
    // Pips sit on a three by three grid with a spacing of 0.52 of half the die. With a radius of
    // 0.15 that leaves a gap of 0.22 between the close rows of a six.
    const double d = 0.52 * half;
    const Pt tl{c.x - d, c.y - d}, tr{c.x + d, c.y - d}, ml{c.x - d, c.y}, mr{c.x + d, c.y};
    const Pt bl{c.x - d, c.y + d}, br{c.x + d, c.y + d};
    std::vector<Pt> at;
    // The two and the three use the diagonal from top right to bottom left. A number outside 1 to
    // 6 leaves the list empty and the die blank.
    switch (pips) {
    case 1:
        at = {c};
        break;
    case 2:
        at = {tr, bl};
        break;
    case 3:
        at = {tr, c, bl};
        break;
    case 4:
        at = {tl, tr, bl, br};
        break;
    case 5:
        at = {tl, tr, c, bl, br};
        break;
    case 6:
        at = {tl, tr, ml, mr, bl, br};
        break;
    default:
        break;
    }
    for (const Pt& p : at) {
        flatDisc(cr, p, 0.15 * half, kPip, 0.0);
    }
}

Drawing die(int pips) {
    return [pips](cairo_t* cr) { drawDie(cr, kMiddle, 180.0, pips); };
}

Drawing dicePair(int left, int right) {
    return [left, right](cairo_t* cr) {
        // The sign of side mirrors the pair: the left die moves 62 left and 4 up and tilts 7
        // degrees anticlockwise, and the right one does the opposite.
        const std::array<std::pair<int, double>, 2> dice = {{{left, -1.0}, {right, 1.0}}};
        for (const auto& [pips, side] : dice) {
            cairo_save(cr);
            // Translating before rotating turns each die about its own centre, which is why it is
            // drawn at the origin. Without the save and restore the second die would inherit the
            // first one's shift and tilt.
            cairo_translate(cr, kMiddle.x + side * 62.0, kMiddle.y + side * 4.0);
            cairo_rotate(cr, side * 7.0 * std::numbers::pi / 180.0);
            drawDie(cr, {0.0, 0.0}, 112.0, pips);
            cairo_restore(cr);
        }
    };
}

// ---------------------------------------------------------------- paint

Drawing paintBlob(unsigned colour) {
    return [colour](cairo_t* cr) {
        const Rgb fill = hexColour(colour);
        const double r = 82.0;
        // The drops hang low, so the splat itself sits a little high.
        const Pt c{kMiddle.x, kMiddle.y - 8.0};
        // Every colour uses the same splat so only the colour tells them apart.
        std::vector<Pt> splat;
        constexpr int kCorners = 22;
        for (int i = 0; i < kCorners; ++i) {
            const double a = 2.0 * std::numbers::pi * i / kCorners;
            // Each sine makes a whole number of waves per turn, so the outline meets itself
            // without a jump. The three amplitudes add up to 0.15, which keeps the radius between
            // 0.85 and 1.15 of r, roughly 70 to 94 pixels.
            const double wobble = 1.0 + 0.06 * std::sin(3.0 * a + 0.5) + 0.05 * std::sin(5.0 * a + 1.3) +
                                  0.04 * std::sin(7.0 * a + 2.1);
            splat.push_back({c.x + r * wobble * std::cos(a), c.y + r * wobble * std::sin(a)});
        }
        facetedPolygon(cr, splat, {.fill = fill, .lineWidth = 5.0});
        // Each entry holds an angle in degrees, then the distance from the splat's centre and the
        // drop's radius, both as fractions of r. Distances of 1.27 and more put the drops beyond
        // the widest wobble. The first drop sits 1.30 * 82, about 107 pixels, out towards the
        // upper right.
        constexpr std::array<std::array<double, 3>, 4> kDrops = {
            {{-35.0, 1.30, 0.10}, {140.0, 1.27, 0.08}, {200.0, 1.30, 0.11}, {72.0, 1.28, 0.07}}};
        for (const auto& [angle, distance, size] : kDrops) {
            const Pt at = polar(c, r * distance, angle);
            facetedPolygon(cr, regularPolygon(at, r * size, 7, angle), {.fill = fill, .lineWidth = 3.5});
        }
        shine(cr,
              {{c.x - 0.62 * r, c.y - 0.22 * r},
               {c.x - 0.40 * r, c.y - 0.58 * r},
               {c.x - 0.24 * r, c.y - 0.50 * r},
               {c.x - 0.48 * r, c.y - 0.10 * r}},
              0.5);
    };
}

// ---------------------------------------------------------------- shapes

const Rgb kShape = hexColour(0x3DB7EE);
constexpr double kShapeLine = 5.0;

// The corners are computed once, when the table is built, and moved into the closure, which can
// then be drawn repeatedly.
Drawing shape(std::vector<Pt> points) {
    return [points = std::move(points)](cairo_t* cr) {
        facetedPolygon(cr, points, {.fill = kShape, .lineWidth = kShapeLine});
    };
}

// Half of the round shape below, split along a vertical line.
std::vector<Pt> halfCircle(bool left) {
    // The left half sweeps from the bottom through 180 degrees to the top, the right half from the
    // top through 0 to the bottom. Closing the polygon adds the straight edge. Radius 92 and steps
    // of 180 / 12 = 15 degrees match the 24-cornered circle in the table, so the two halves laid
    // together fit it.
    return left ? arcPoints(kMiddle, 92.0, 90.0, 270.0, 12) : arcPoints(kMiddle, 92.0, -90.0, 90.0, 12);
}

std::vector<Pt> sixPointStar() {
    std::vector<Pt> points;
    for (int i = 0; i < 12; ++i) {
        // The notches sit at 100 / sqrt(3), about 57.7, which is exactly where the sides of two
        // opposite triangles of radius 100 cross. The star therefore has the outline of
        // triangle_up laid over triangle_down; changing one radius means changing the others.
        points.push_back(polar(kMiddle, i % 2 == 0 ? 100.0 : 100.0 / std::sqrt(3.0), -90.0 + 30.0 * i));
    }
    return points;
}

Drawing ring() {
    return [](cairo_t* cr) {
        // The outer edge repeats the circle's radius, and both edges have 24 corners from the same
        // start angle, so corners face each other across the band.
        facetedRing(cr, regularPolygon(kMiddle, 92.0, 24, -90.0), regularPolygon(kMiddle, 44.0, 24, -90.0),
                    {.fill = kShape, .lineWidth = kShapeLine});
    };
}

// ---------------------------------------------------------------- pizza

void drawPizza(cairo_t* cr, Pt c, double plate, int parts, int first, int slices) {
    // Plate with faint cut lines, so the child can see how many parts make a whole.
    facetedPolygon(cr, regularPolygon(c, plate, 32, -90.0), c,
                   {.fill = hexColour(0xF4F0E8),
                    .lineWidth = lineFor(plate * 2.0),
                    .shading = 0.35,
                    .customOutline = true,
                    .outline = hexColour(0xBDB4A3)});
    cairo_save(cr);
    setColour(cr, hexColour(0xBDB4A3), 0.7);
    cairo_set_line_width(cr, std::max(1.5, plate * 0.018));
    // With no current point cairo_line_to acts as cairo_move_to, so the first corner needs no
    // special case.
    for (const Pt& p : regularPolygon(c, plate * 0.80, 32, -90.0)) {
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
    // The cut lines go out from the centre at the same angles as the slice edges below, and are
    // gathered into one path so that a single stroke paints them evenly.
    for (int i = 0; i < parts; ++i) {
        const Pt end = polar(c, plate * 0.80, -90.0 + 360.0 * i / parts);
        cairo_move_to(cr, c.x, c.y);
        cairo_line_to(cr, end.x, end.y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);

    const double radius = plate * 0.88;
    const double step = 360.0 / parts;
    // Finer cuts need fewer steps per slice for an equally round crust: 6 for quarters, 3 for
    // eighths, and never fewer than 2.
    const int segments = std::max(2, 24 / parts);
    const double line = lineFor(plate * 1.4);
    for (int k = first; k < first + slices; ++k) {
        // Slot k starts k steps clockwise from twelve. For eighths with first 3 and 3 slices, k
        // runs from 3 to 5 and the slices cover 45 to 180 degrees, half past four round to nine
        // o'clock on a dial.
        const double from = -90.0 + step * k;
        const double middle = from + step / 2.0;
        // Pulled out a little along its middle so neighbouring slices stay countable.
        const Pt tip = polar(c, plate * 0.045, middle);
        std::vector<Pt> crust = {tip};
        for (const Pt& p : arcPoints(tip, radius, from, from + step, segments)) {
            crust.push_back(p);
        }
        facetedPolygon(cr, crust, polar(tip, radius * 0.55, middle),
                       {.fill = hexColour(0xE9A445), .lineWidth = line});
        std::vector<Pt> cheese = {polar(tip, radius * 0.09, middle)};
        // The cheese stops 6 percent of a step short of each cut and at 0.80 of the radius, so a
        // rim of crust shows all round.
        for (const Pt& p : arcPoints(tip, radius * 0.80, from + step * 0.06, from + step * 0.94, segments)) {
            cheese.push_back(p);
        }
        facetedPolygon(cr, cheese, polar(tip, radius * 0.5, middle),
                       {.fill = hexColour(0xFFD54F), .lineWidth = line * 0.6, .shading = 0.6});
        // Slices of a quarter or wider have room for three toppings, spread 0.22 of a step to each
        // side, or 19.8 degrees for a quarter. Narrower slices get one in the middle.
        if (parts <= 4) {
            flatDisc(cr, polar(tip, radius * 0.40, middle), radius * 0.085, hexColour(0xD8413A), line * 0.5);
            flatDisc(cr, polar(tip, radius * 0.64, middle - step * 0.22), radius * 0.075, hexColour(0xD8413A),
                     line * 0.5);
            flatDisc(cr, polar(tip, radius * 0.64, middle + step * 0.22), radius * 0.075, hexColour(0xD8413A),
                     line * 0.5);
        } else {
            flatDisc(cr, polar(tip, radius * 0.56, middle), radius * 0.085, hexColour(0xD8413A), line * 0.5);
        }
    }
}

// `slices` parts of a pizza cut into `parts`, laid from twelve o'clock
// clockwise starting after `first` parts. More than a whole spills onto a
// second plate.
Drawing pizza(int parts, int slices, int first = 0) {
    return [parts, slices, first](cairo_t* cr) {
        if (slices <= parts) {
            drawPizza(cr, kMiddle, 112.0, parts, first, slices);
            return;
        }
        // Eleven eighths become a full plate of 8 and a second plate with 11 - 8 = 3. The start
        // offset plays no part here, and slices must not exceed twice the parts or the second
        // plate would be filled more than once round. Centres 124 apart and radii of 58 leave 8
        // pixels between the plates.
        drawPizza(cr, {kMiddle.x - 62.0, kMiddle.y}, 58.0, parts, 0, parts);
        drawPizza(cr, {kMiddle.x + 62.0, kMiddle.y}, 58.0, parts, 0, slices - parts);
    };
}

// ---------------------------------------------------------------- clocks

const Rgb kInk = hexColour(0x3A4470);

double hourAngle(double hours) {
    // One hour is 30 degrees, so 3 gives 0 and 6 gives 90. The result is not wrapped at twelve,
    // which lets arcs run from a smaller to a larger angle.
    return -90.0 + 30.0 * hours;
}

void drawClockDial(cairo_t* cr) {
    // The rim's inner edge and the white face use the same 28-cornered polygon, so they meet
    // without a gap. The marks are drawn separately so that hoursLater can put its wedge between
    // the face and the marks.
    facetedRing(cr, regularPolygon(kMiddle, 112.0, 28, -90.0), regularPolygon(kMiddle, 96.0, 28, -90.0),
                {.fill = hexColour(0xFF7A45), .lineWidth = 4.5});
    facetedPolygon(cr, regularPolygon(kMiddle, 96.0, 28, -90.0), kMiddle,
                   {.fill = hexColour(0xFFFFFF), .lineWidth = 0.0, .shading = 0.25});
}

void drawClockMarks(cairo_t* cr) {
    for (int h = 0; h < 12; ++h) {
        const double a = hourAngle(h);
        if (h == 0) {
            // Twelve gets its own marker: it is where every hour is counted from.
            facetedPolygon(
                cr, {polar(kMiddle, 90.0, a - 5.5), polar(kMiddle, 90.0, a + 5.5), polar(kMiddle, 70.0, a)},
                {.fill = hexColour(0xFF7A45), .lineWidth = 2.5});
        } else if (h % 3 == 0) {
            thickLine(cr, polar(kMiddle, 72.0, a), polar(kMiddle, 88.0, a), 7.0, kInk);
        } else {
            flatDisc(cr, polar(kMiddle, 82.0, a), 4.2, kInk, 0.0);
        }
    }
}

Drawing clock(int hour) {
    return [hour](cairo_t* cr) {
        drawClockDial(cr);
        drawClockMarks(cr);
        // Only full hours are shown, so the long hand stays on twelve. The hour hand comes later
        // and is laid twice, 13 wide under 8.5, for a border of 2.25 pixels on each side; the hub
        // goes last to cover where the hands meet.
        thickLine(cr, kMiddle, polar(kMiddle, 76.0, hourAngle(0)), 7.0, kInk);
        thickLine(cr, kMiddle, polar(kMiddle, 52.0, hourAngle(hour)), 13.0, outlineOf(hexColour(0xE8455E)));
        thickLine(cr, kMiddle, polar(kMiddle, 52.0, hourAngle(hour)), 8.5, hexColour(0xE8455E));
        flatDisc(cr, kMiddle, 9.0, kInk, 0.0);
    };
}

// The time that passes: a wedge from twelve round to `hours`, with an arrow
// showing which way.
Drawing hoursLater(int hours) {
    return [hours](cairo_t* cr) {
        drawClockDial(cr);
        const double end = hourAngle(hours);
        std::vector<Pt> wedge = {kMiddle};
        // Four steps per hour make each one 7.5 degrees. Two hours sweep from -90 to -30 in 8
        // steps, and starting the polygon at the dial's centre closes it into a wedge.
        for (const Pt& p : arcPoints(kMiddle, 90.0, hourAngle(0), end, 4 * hours)) {
            wedge.push_back(p);
        }
        cairo_save(cr);
        // The wedge is first painted opaque into a group and then laid down once at 0.9. Fading
        // its overlapping pieces one by one would show the overlaps. The outer save and restore
        // also drop the group as the current source.
        cairo_push_group(cr);
        facetedPolygon(cr, wedge, polar(kMiddle, 40.0, (hourAngle(0) + end) / 2.0),
                       {.fill = hexColour(0x8EE06A), .lineWidth = 3.5, .shading = 0.5});
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.9);
        cairo_restore(cr);
        drawClockMarks(cr);

        const Rgb arrow = hexColour(0x23843C);
        const double radius = 58.0;
        // The line stops 14 degrees early to leave room for the head. For two hours it runs from
        // -83 to -44. At least one hour is needed: with zero the stop would lie before the start,
        // and cairo_arc would then go almost the whole way round.
        const double stop = end - 14.0;
        cairo_save(cr);
        setColour(cr, arrow);
        cairo_set_line_width(cr, 8.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, kMiddle.x, kMiddle.y, radius, (hourAngle(0) + 7.0) * std::numbers::pi / 180.0,
                  stop * std::numbers::pi / 180.0);
        cairo_stroke(cr);
        cairo_restore(cr);
        // Arrow head pointing along the arc, clockwise.
        const Pt head = polar(kMiddle, radius, end - 2.0);
        // The base of the head lies 4 degrees behind the end of the line, so the round cap is
        // tucked under it. For two hours the base is at -48 and the tip at -32.
        const Pt back = polar(kMiddle, radius, stop - 4.0);
        // Moving 13 pixels along the radius, outwards and then inwards with a negative distance,
        // gives a base 26 wide at right angles to the arc.
        const Pt outside = polar(back, 13.0, stop - 4.0);
        const Pt inside = polar(back, -13.0, stop - 4.0);
        facetedPolygon(cr, {head, outside, inside}, {.fill = arrow, .lineWidth = 2.0});
        flatDisc(cr, kMiddle, 9.0, kInk, 0.0);
    };
}

std::vector<Picture> buildTable() {
    // The limits lie 40 pixels from opposite edges, so the square is 176 wide and centred. Both
    // right-angled triangles use the diagonal from (lo, lo) to (hi, hi) and together cover exactly
    // that square.
    const double lo = 40.0;
    const double hi = 216.0;
    // Names are views of string literals, which live as long as the program; a name built at run
    // time would leave a dangling view. Pieces that sit off centre need Placement::PieceOfWhole,
    // or the tool's centring check rejects them: triangle_up spans about 28 to 178 in height, 25
    // pixels above the middle.
    return {
        {"apples_1", counted(1, drawApple)},
        {"apples_2", counted(2, drawApple)},
        {"apples_3", counted(3, drawApple)},
        {"apples_4", counted(4, drawApple)},
        {"apples_5", counted(5, drawApple)},
        {"apples_6", counted(6, drawApple)},
        {"strawberries_3", counted(3, drawStrawberry)},
        {"strawberries_4", counted(4, drawStrawberry)},
        {"strawberries_6", counted(6, drawStrawberry)},
        {"strawberries_7", counted(7, drawStrawberry)},
        {"strawberries_8", counted(8, drawStrawberry)},
        {"stars_6", counted(6, drawStar)},
        {"stars_7", counted(7, drawStar)},
        {"stars_12", counted(12, drawStar)},
        {"stars_13", counted(13, drawStar)},
        {"stars_14", counted(14, drawStar)},

        {"dice_1", die(1)},
        {"dice_2", die(2)},
        {"dice_3", die(3)},
        {"dice_4", die(4)},
        {"dice_5", die(5)},
        {"dice_6", die(6)},
        {"dicepair_6_2", dicePair(6, 2)},
        {"dicepair_6_3", dicePair(6, 3)},
        {"dicepair_6_4", dicePair(6, 4)},

        {"blob_red", paintBlob(0xE8373E)},
        {"blob_blue", paintBlob(0x2F6FE4)},
        {"blob_yellow", paintBlob(0xFFD028)},
        {"blob_purple", paintBlob(0x8E44C8)},
        {"blob_green", paintBlob(0x3CB94A)},
        {"blob_orange", paintBlob(0xFF8A1F)},

        {"halfcircle_left", shape(halfCircle(true)), Placement::PieceOfWhole},
        {"halfcircle_right", shape(halfCircle(false)), Placement::PieceOfWhole},
        {"circle", shape(regularPolygon(kMiddle, 92.0, 24, -90.0))},
        {"oval", shape(ellipsePolygon(kMiddle, 112.0, 68.0, 24))},
        {"ring", ring()},
        {"triangle_lowerleft", shape({{lo, lo}, {lo, hi}, {hi, hi}}), Placement::PieceOfWhole},
        {"triangle_upperright", shape({{lo, lo}, {hi, lo}, {hi, hi}}), Placement::PieceOfWhole},
        {"square", shape({{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}})},
        {"triangle_big", shape({{128.0, 40.0}, {226.0, 210.0}, {30.0, 210.0}})},
        {"rectangle", shape({{20.0, 80.0}, {236.0, 80.0}, {236.0, 176.0}, {20.0, 176.0}})},
        {"triangle_up", shape(regularPolygon(kMiddle, 100.0, 3, -90.0)), Placement::PieceOfWhole},
        {"triangle_down", shape(regularPolygon(kMiddle, 100.0, 3, 90.0)), Placement::PieceOfWhole},
        {"star6", shape(sixPointStar())},
        {"hexagon", shape(regularPolygon(kMiddle, 100.0, 6, -90.0))},
        {"diamond", shape({{128.0, 28.0}, {200.0, 128.0}, {128.0, 228.0}, {56.0, 128.0}})},

        {"pizza4_1", pizza(4, 1)},
        {"pizza4_2", pizza(4, 2)},
        {"pizza4_2_from1", pizza(4, 2, 1)},
        {"pizza4_3", pizza(4, 3)},
        {"pizza4_4", pizza(4, 4)},
        {"pizza8_3", pizza(8, 3)},
        {"pizza8_3_from3", pizza(8, 3, 3)},
        {"pizza8_5", pizza(8, 5)},
        {"pizza8_6", pizza(8, 6)},
        {"pizza8_7", pizza(8, 7)},
        {"pizza8_11", pizza(8, 11)},
        {"pizza8_12", pizza(8, 12)},
        {"pizza8_13", pizza(8, 13)},

        {"clock_1", clock(1)},
        {"clock_2", clock(2)},
        {"clock_3", clock(3)},
        {"clock_4", clock(4)},
        {"clock_5", clock(5)},
        {"clock_6", clock(6)},
        {"clock_10", clock(10)},
        {"hours_2", hoursLater(2)},
        {"hours_4", hoursLater(4)},
    };
}

} // namespace

const std::vector<Picture>& pictureTable() {
    // Built on the first call and kept until the program ends. As it is never changed, references
    // to it and the pointers from findPicture stay valid.
    static const std::vector<Picture> table = buildTable();
    return table;
}

const Picture* findPicture(std::string_view name) {
    const auto& table = pictureTable();
    const auto it =
        std::find_if(table.begin(), table.end(), [name](const Picture& p) { return p.name == name; });
    // An unknown name gives a null pointer that the caller has to test. If a name were listed
    // twice, the first entry would win.
    return it == table.end() ? nullptr : &*it;
}

} // namespace puzzles
