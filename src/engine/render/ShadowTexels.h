#pragma once

#include "engine/render/Bounds.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace engine {

// The sun's shadow map as a grid of texels: its size, rectangles of it, where a box lands on it
// and how far it slid between two frames. No GL.

// Texels on each side: sharp enough shadows for a phone's screen, cheap on a software rasteriser.
inline constexpr int ShadowMapSize = 768;

// A rectangle of shadow-map texels, x0 and y0 included, x1 and y1 not.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const TexelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    void Join(const TexelRect& o);
    friend bool operator==(const TexelRect&, const TexelRect&) = default;
};

// The texels a box (in its object's space) can cover, objectToLight taking it to the map's clip
// space; a texel to spare on every side against rounding, clamped to the map.
TexelRect Footprint(const glm::mat4& objectToLight, const Bounds& bounds);

// Rectangles that overlap joined, until none do (empty ones dropped): each texel is then cleared
// and drawn once.
void JoinOverlapping(std::vector<TexelRect>& rects);

// Whether the sun's box only slid across the light by whole texels between two matrices (its
// focus following the camera), and by how many (x, y): what the map held then moves by as much,
// depths unchanged. False for any other change, or a slide of the whole map or more.
bool TexelShift(const glm::mat4& from, const glm::mat4& to, int& x, int& y);

} // namespace engine
