/*
 * Tests boxes against the clip volume and turns boxes and interface quads into pixel rectangles,
 * with pixel y running upwards. Both rectangle functions round outwards, add a margin and finish
 * by clamping to the target, so their results err on the large side. SameQuad compares a quad with
 * an earlier one. The functions share no state and do not call each other.
 */
#include "engine/render/ViewGeometry.h"

#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::array<glm::vec3, 8> Corners(const Bounds& bounds) {
    std::array<glm::vec3, 8> corners;
    for (int corner = 0; corner < 8; ++corner) {
        // The corner's bits 0, 1 and 2 pick the high side in x, y and z, so corner 5 is high x,
        // low y, high z.
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        corners[static_cast<std::size_t>(corner)] = bounds.center + bounds.extents * sign;
    }
    return corners;
}

bool OutsideClip(const glm::mat4& objectToClip, const Bounds& bounds) {
    std::array<int, 6> outside{};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        const glm::vec4 clip = objectToClip * glm::vec4(bounds.center + bounds.extents * sign, 1.0f);
        // Comparing with w instead of dividing by it keeps the test valid for corners behind the
        // eye. A box with four corners past the left plane and four past the right scores 4 on
        // each and is kept, as it may span the view.
        outside[0] += clip.x < -clip.w ? 1 : 0;
        outside[1] += clip.x > clip.w ? 1 : 0;
        outside[2] += clip.y < -clip.w ? 1 : 0;
        outside[3] += clip.y > clip.w ? 1 : 0;
        outside[4] += clip.z < -clip.w ? 1 : 0;
        outside[5] += clip.z > clip.w ? 1 : 0;
    }
    return std::any_of(outside.begin(), outside.end(), [](int count) { return count == 8; });
}

PixelRect ScreenRect(const glm::mat4& objectToClip, const glm::vec3* corners, int count,
                     const RenderTarget& target) {
    constexpr int MarginPixels = 2;
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (int i = 0; i < count; ++i) {
        const glm::vec4 clip = objectToClip * glm::vec4(corners[i], 1.0f);
        // One such corner makes the span of the others meaningless, so the whole target is the
        // only bound that surely holds.
        if (clip.w < 1e-4f) {
            return {0, 0, target.width, target.height};
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    // Limiting to one pixel beyond the target keeps the int casts in range. On a 540 wide target
    // an ndc x of 0 gives 270, widened by the margin to 268 and 272.
    const auto pixel = [](float ndc, int size) {
        return std::clamp((ndc * 0.5f + 0.5f) * static_cast<float>(size), -1.0f,
                          static_cast<float>(size) + 1.0f);
    };
    return PixelRect{static_cast<int>(std::floor(pixel(low.x, target.width))) - MarginPixels,
                     static_cast<int>(std::floor(pixel(low.y, target.height))) - MarginPixels,
                     static_cast<int>(std::ceil(pixel(high.x, target.width))) + MarginPixels,
                     static_cast<int>(std::ceil(pixel(high.y, target.height))) + MarginPixels}
        .ClampedTo(target.width, target.height);
}

PixelRect QuadRect(const Quad2D& q, const RenderTarget& target) {
    const float scale = target.pixelScale > 0.0f ? target.pixelScale : 1.0f;
    const float cx = (q.x + q.width * 0.5f) * scale;
    // Window points run down and pixels up, hence the flip: with height 960 and scale 2, a quad at
    // y 10 and 20 high is centred at 960 - 40 = 920.
    const float cy = static_cast<float>(target.height) - (q.y + q.height * 0.5f) * scale;
    float halfX = std::abs(q.width) * 0.5f * scale;
    float halfY = std::abs(q.height) * 0.5f * scale;
    if (q.rotationDegrees != 0.0f) {
        // Half the diagonal bounds the quad at any angle about its centre, so the angle itself is
        // not needed: halves of 30 and 40 both become 50.
        halfX = halfY = std::sqrt(halfX * halfX + halfY * halfY);
    }
    constexpr float MarginPixels = 2.0f;
    const auto round = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    return PixelRect{round(std::floor(cx - halfX - MarginPixels)),
                     round(std::floor(cy - halfY - MarginPixels)),
                     round(std::ceil(cx + halfX + MarginPixels)), round(std::ceil(cy + halfY + MarginPixels))}
        .ClampedTo(target.width, target.height);
}

bool SameQuad(const Quad2D& a, std::uint64_t aVersion, const Quad2D& b) {
    // The image pointers are compared first, so aVersion is checked against the same image, whose
    // pixels may have changed since. Without an image the version is ignored. Floats are compared
    // exactly, so the smallest move counts as a change.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.image == b.image &&
           (!b.image || aVersion == b.image->Version()) && a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 &&
           a.v1 == b.v1 && a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b &&
           a.colour.a == b.colour.a && a.rotationDegrees == b.rotationDegrees;
}

} // namespace engine
