#include "engine/render/ShadowColumn.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace engine {

namespace {

// Twice the signed area of the triangle a b c in x and z (given as x, y): positive
// counter-clockwise seen from above (+y).
float TwiceAreaFromAbove(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y);
}

// Where a point's ray down the light reaches height y (a point below it stays where it is).
glm::vec3 Along(const glm::vec3& from, glm::vec3 light, float y) {
    return from + light * (std::max(0.0f, from.y - y) / -light.y);
}

// The box around the corners, grown by edge.
std::array<glm::vec3, 8> Grown(const std::array<glm::vec3, 8>& corners, float edge) {
    glm::vec3 low = corners[0];
    glm::vec3 high = corners[0];
    for (const glm::vec3& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    low -= glm::vec3(edge);
    high += glm::vec3(edge);
    std::array<glm::vec3, 8> grown;
    for (std::size_t i = 0; i < 8; ++i) {
        grown[i] = {(i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y,
                    (i & 4) != 0 ? high.z : low.z};
    }
    return grown;
}

using Polygon = std::vector<glm::vec2>;

// The part of a convex polygon on the left of the line a -> b (counter-clockwise from above:
// inside a counter-clockwise outline), or on its right.
Polygon Clip(const Polygon& polygon, glm::vec2 a, glm::vec2 b, bool left) {
    Polygon out;
    const auto side = [&](glm::vec2 p) {
        const float s = TwiceAreaFromAbove(a, b, p);
        return left ? s : -s;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 p = polygon[i];
        const glm::vec2 q = polygon[(i + 1) % polygon.size()];
        const float sp = side(p);
        const float sq = side(q);
        if (sp >= 0.0f) {
            out.push_back(p);
        }
        if ((sp >= 0.0f) != (sq >= 0.0f)) {
            out.push_back(p + (q - p) * (sp / (sp - sq)));
        }
    }
    return out;
}

float Area(const Polygon& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        twice += TwiceAreaFromAbove(polygon[0], polygon[i], polygon[i + 1]);
    }
    return std::abs(twice) * 0.5f;
}

// The convex hull of points (monotone chain), counter-clockwise from above.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
    if (points.size() < 3) {
        return {};
    }
    std::sort(points.begin(), points.end(),
              [](glm::vec2 p, glm::vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    // A vertex shared by faces comes once per face, and a seam's copies a rounding apart.
    points.erase(std::unique(points.begin(), points.end(),
                             [](glm::vec2 p, glm::vec2 q) { return glm::length(p - q) < 1e-5f; }),
                 points.end());
    if (points.size() < 3) {
        return {};
    }
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = k;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const glm::vec2 p = pass == 0 ? points[i] : points[points.size() - 1 - i];
            while (k >= start + 2 && TwiceAreaFromAbove(hull[k - 2], hull[k - 1], p) <= 0.0f) {
                --k;
            }
            hull[k++] = p;
        }
        --k; // each chain's last point starts the other
    }
    hull.resize(k);
    return hull.size() >= 3 ? hull : std::vector<glm::vec2>{};
}

// Whether every ray of the (grown) column crosses, at or above height h, the top of a floor inside
// its outline: the column's cross-section at h (the box around it), less the floors' outlines
// carried down their rays to h, leaves nothing but slivers where two floors meet.
bool CoveredAt(float h, const std::array<glm::vec3, 8>& grown, glm::vec3 light,
               std::span<const Polygon> cuts) {
    glm::vec2 low(1e30f);
    glm::vec2 high(-1e30f);
    for (const glm::vec3& corner : grown) {
        const glm::vec3 foot = Along(corner, light, h);
        low = glm::min(low, glm::vec2(foot.x, foot.z));
        high = glm::max(high, glm::vec2(foot.x, foot.z));
    }
    std::vector<Polygon> open = {{{low.x, low.y}, {low.x, high.y}, {high.x, high.y}, {high.x, low.y}}};
    // Counter-clockwise from above, x right and z down the page: (low, low) (low, high)...
    if (TwiceAreaFromAbove(open[0][0], open[0][1], open[0][2]) < 0.0f) {
        std::reverse(open[0].begin(), open[0].end());
    }
    constexpr float SliverSquareMetres = 1e-4f;
    std::vector<Polygon> next;
    for (const Polygon& outline : cuts) {
        if (open.empty()) {
            break;
        }
        next.clear();
        for (Polygon& piece : open) {
            for (std::size_t i = 0; i < outline.size() && !piece.empty(); ++i) {
                const glm::vec2 a = outline[i];
                const glm::vec2 b = outline[(i + 1) % outline.size()];
                // Most pieces lie wholly on one side of most edges (most floors are far from
                // the column): what clipping would give then, without making it.
                bool allLeft = true;
                bool allRight = true;
                for (const glm::vec2& p : piece) {
                    const float side = TwiceAreaFromAbove(a, b, p);
                    allLeft = allLeft && side > 0.0f;
                    allRight = allRight && side < 0.0f;
                }
                if (allLeft) {
                    continue;
                }
                if (allRight) {
                    if (Area(piece) > SliverSquareMetres) {
                        next.push_back(std::move(piece));
                    }
                    piece.clear();
                    break;
                }
                Polygon outside = Clip(piece, a, b, false);
                if (Area(outside) > SliverSquareMetres) {
                    next.push_back(std::move(outside));
                }
                piece = Clip(piece, a, b, true);
            }
        }
        std::swap(open, next);
    }
    return open.empty();
}

} // namespace

namespace {

// The convex outline wholly covered by the faces at height y facing up (or down), if any.
std::vector<glm::vec2> CapOutline(const Mesh& mesh, float y, bool up) {
    const float near = 1e-4f * std::max(1.0f, mesh.GetBounds().extents.y);
    float covered = 0.0f;
    std::vector<glm::vec2> points;
    const auto& vertices = mesh.Vertices();
    for (const auto& list : mesh.AllTriangles()) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const glm::vec3& a = vertices[static_cast<std::size_t>(list[i])];
            const glm::vec3& b = vertices[static_cast<std::size_t>(list[i + 1])];
            const glm::vec3& c = vertices[static_cast<std::size_t>(list[i + 2])];
            if (std::abs(a.y - y) > near || std::abs(b.y - y) > near || std::abs(c.y - y) > near) {
                continue;
            }
            // Front faces wind counter-clockwise seen from their front: from above, facing up.
            const float twiceArea =
                TwiceAreaFromAbove({a.x, a.z}, {b.x, b.z}, {c.x, c.z}) * (up ? 1.0f : -1.0f);
            if (twiceArea <= 0.0f) {
                continue;
            }
            covered += twiceArea * 0.5f;
            points.insert(points.end(), {{a.x, a.z}, {b.x, b.z}, {c.x, c.z}});
        }
    }
    std::vector<glm::vec2> hull = ConvexHull(std::move(points));
    const float hullArea = Area(hull);
    // The faces cover the hull when their areas add up to its own (faces of a mesh do not overlap).
    if (hullArea <= 0.0f || std::abs(covered - hullArea) > hullArea * 1e-3f) {
        return {};
    }
    return hull;
}

} // namespace

FloorShape MeshFloorShape(const Mesh& mesh) {
    FloorShape shape;
    const Bounds& bounds = mesh.GetBounds();
    shape.top = bounds.Max().y;
    shape.bottom = shape.top;
    shape.outline = CapOutline(mesh, shape.top, true);
    if (shape.outline.empty() || bounds.extents.y <= 0.0f) {
        return shape;
    }
    // A slab: the same outline closes it underneath, so what lies within it is hidden.
    const std::vector<glm::vec2> under = CapOutline(mesh, bounds.Min().y, false);
    if (under.size() == shape.outline.size() &&
        std::abs(Area(under) - Area(shape.outline)) <= Area(shape.outline) * 1e-3f) {
        shape.bottom = bounds.Min().y;
    }
    return shape;
}

bool InsideOutline(const std::vector<glm::vec2>& outline, glm::vec2 point, float margin) {
    if (outline.size() < 3) {
        return false;
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % outline.size()];
        const float length = glm::length(b - a);
        if (length > 1e-6f && TwiceAreaFromAbove(a, b, point) / length < margin) {
            return false;
        }
    }
    return true;
}

ShadowFloorCuts::ShadowFloorCuts(std::span<const ShadowFloor> floors, glm::vec3 light)
    : _floors(floors), _light(light) {
    for (const ShadowFloor& floor : floors) {
        _tops.push_back(floor.top);
    }
    std::sort(_tops.begin(), _tops.end(), std::greater<>());
    _tops.erase(std::unique(_tops.begin(), _tops.end()), _tops.end());
    _levels.reserve(_tops.size());
}

std::span<const std::vector<glm::vec2>> ShadowFloorCuts::At(float h) {
    for (const Level& level : _levels) {
        if (level.height == h) {
            return level.cuts;
        }
    }
    Level& level = _levels.emplace_back();
    level.height = h;
    std::vector<glm::vec2> corners;
    std::vector<glm::vec2> straight;
    for (const ShadowFloor& floor : _floors) {
        if (floor.top < h) {
            continue;
        }
        // What the floor keeps the caster from changing at h: the rays through its top's outline
        // and, for a slab, those through the slab itself down to h (in its shadow, or inside it);
        // and, seen from above, everything under its outline.
        corners.clear();
        straight.clear();
        const float through = std::max(h, floor.bottom);
        const glm::vec3 fromTop = _light * ((floor.top - h) / -_light.y);
        const glm::vec3 fromThrough = _light * ((through - h) / -_light.y);
        for (const glm::vec2& corner : *floor.outline) {
            const glm::vec3 world = glm::vec3(floor.floorToWorld * glm::vec4(corner.x, 0.0f, corner.y, 1.0f));
            corners.push_back({world.x + fromTop.x, world.z + fromTop.z});
            corners.push_back({world.x + fromThrough.x, world.z + fromThrough.z});
            straight.push_back({world.x, world.z});
        }
        // A flat hull (an outline seen edge on) covers nothing.
        const auto take = [&level](std::vector<glm::vec2> hull) {
            if (!hull.empty()) {
                level.cuts.push_back(std::move(hull));
            }
        };
        if (floor.casts) {
            take(ConvexHull(corners));
        }
        if (floor.hides) {
            take(ConvexHull(straight));
        }
    }
    return level.cuts;
}

float ShadowColumnBottom(const std::array<glm::vec3, 8>& corners, glm::vec3 light, float edge,
                         std::span<const ShadowFloor> floors, std::span<const ShadowReceiver> receivers,
                         float lowest) {
    ShadowFloorCuts cuts(floors, light);
    return ShadowColumnBottom(corners, light, edge, cuts, receivers, lowest);
}

float ShadowColumnBottom(const std::array<glm::vec3, 8>& corners, glm::vec3 light, float edge,
                         ShadowFloorCuts& cuts, std::span<const ShadowReceiver> receivers, float lowest) {
    const std::array<glm::vec3, 8> grown = Grown(corners, edge);
    float casterLow = grown[0].y;
    float casterTop = grown[7].y;
    float bottom = lowest;
    // The highest floor top the rays can stop at: the tops below the caster's, highest first.
    for (const float h : cuts.Tops()) {
        if (h > casterTop) {
            continue;
        }
        if (h <= lowest) {
            break;
        }
        if (CoveredAt(h, grown, light, cuts.At(h))) {
            // The floor's own top and what lies just under it (the lookups' offset) still change.
            bottom = h - 0.2f;
            break;
        }
    }
    // Nor past the lowest thing in view the column passes through.
    glm::vec3 low = grown[0];
    glm::vec3 high = grown[7];
    for (const glm::vec3& corner : grown) {
        const glm::vec3 foot = Along(corner, light, bottom);
        low = glm::min(low, foot);
        high = glm::max(high, foot);
    }
    float reached = casterLow;
    for (const ShadowReceiver& receiver : receivers) {
        if (receiver.low.x <= high.x && receiver.low.y <= high.y && receiver.low.z <= high.z &&
            low.x <= receiver.high.x && low.y <= receiver.high.y && low.z <= receiver.high.z) {
            reached = std::min(reached, receiver.low.y);
        }
    }
    return std::max(bottom, reached);
}

std::array<glm::vec3, 16> ShadowColumnCorners(const std::array<glm::vec3, 8>& corners, glm::vec3 light,
                                              float edge, float bottom) {
    const std::array<glm::vec3, 8> grown = Grown(corners, edge);
    std::array<glm::vec3, 16> column;
    for (std::size_t i = 0; i < 8; ++i) {
        column[i] = grown[i];
        column[i + 8] = Along(grown[i], light, bottom - edge);
    }
    return column;
}

} // namespace engine
