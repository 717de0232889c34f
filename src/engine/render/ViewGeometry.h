#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/ChangedArea.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>

namespace engine {

struct Quad2D;

// The drawable's size in pixels and how many pixels one window point covers.
struct RenderTarget {
    int width = 540;
    int height = 960;
    float pixelScale = 1.0f;
};

// Boxes and interface quads against the view and the target's pixels. No GL.

// The eight corners of a box.
std::array<glm::vec3, 8> Corners(const Bounds& bounds);

// Whether a box (in its object's space) lies wholly outside the clip volume of a matrix: all its
// corners beyond one and the same plane. Conservative: a box it keeps may still be off screen.
bool OutsideClip(const glm::mat4& objectToClip, const Bounds& bounds);

// The pixels the points (in an object's space) span on a target, with a margin for the pixels
// edges reach into; all of the target when a point lies behind the eye, where projecting fails.
PixelRect ScreenRect(const glm::mat4& objectToClip, const glm::vec3* corners, int count,
                     const RenderTarget& target);

// The pixels an interface quad covers (in window points, y down), turned or not, with a margin.
PixelRect QuadRect(const Quad2D& q, const RenderTarget& target);

// Whether quad b shows what quad a showed, aVersion being the version a's image had then.
bool SameQuad(const Quad2D& a, std::uint64_t aVersion, const Quad2D& b);

} // namespace engine
