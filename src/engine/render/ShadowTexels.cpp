/*
 * Projects boxes into the shadow map's texel grid, merges the resulting rectangles and compares
 * two light matrices for a whole-texel slide. Footprint may return an empty rectangle for a box
 * off the map, which JoinOverlapping drops before pairing the rest. No state is kept between
 * calls.
 */
#include "engine/render/ShadowTexels.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

void TexelRect::Join(const TexelRect& o) {
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

TexelRect Footprint(const glm::mat4& objectToLight, const Bounds& bounds) {
    glm::vec2 low(1e30f);
    glm::vec2 high(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        const glm::vec4 clip = objectToLight * glm::vec4(bounds.center + bounds.extents * sign, 1.0f);
        const glm::vec2 texel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(ShadowMapSize);
        low = glm::min(low, texel);
        high = glm::max(high, texel);
    }
    // Clamping while still a float keeps the cast to int in range for far-off boxes. A span of
    // 10.3 to 20.2 becomes 9 to 22, the end excluded.
    const auto clamp = [](float t) {
        return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(ShadowMapSize)));
    };
    return {clamp(std::floor(low.x) - 1.0f), clamp(std::floor(low.y) - 1.0f), clamp(std::ceil(high.x) + 1.0f),
            clamp(std::ceil(high.y) + 1.0f)};
}

void JoinOverlapping(std::vector<TexelRect>& rects) {
    std::erase_if(rects, [](const TexelRect& rect) { return rect.Empty(); });
    // A join restarts the scan, because the grown rectangle may now reach one already passed:
    // spans 0-2, 5-7 and 1-6 become 0-6 and 5-7, then 0-7. Each join removes a rectangle, so the
    // loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (rects[i].Overlaps(rects[j])) {
                    rects[i].Join(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

bool TexelShift(const glm::mat4& from, const glm::mat4& to, int& x, int& y) {
    // Takes a clip position under from to the one under to, so from must be invertible. A pure
    // slide leaves the first three columns as identity.
    const glm::mat4 delta = to * glm::inverse(from);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (std::abs(delta[column][row] - (column == row ? 1.0f : 0.0f)) > 1e-4f) {
                return false;
            }
        }
    }
    if (std::abs(delta[3][2]) > 1e-5f || std::abs(delta[3][3] - 1.0f) > 1e-5f) {
        return false;
    }
    // Clip space is 2 wide, so half the offset times the map size gives texels: 0.0078125 * 384 =
    // 3. x and y are meaningful only when the result is true.
    const float texelsX = delta[3][0] * 0.5f * static_cast<float>(ShadowMapSize);
    const float texelsY = delta[3][1] * 0.5f * static_cast<float>(ShadowMapSize);
    x = static_cast<int>(std::lround(texelsX));
    y = static_cast<int>(std::lround(texelsY));
    return std::abs(texelsX - static_cast<float>(x)) < 0.01f &&
           std::abs(texelsY - static_cast<float>(y)) < 0.01f && std::abs(x) < ShadowMapSize &&
           std::abs(y) < ShadowMapSize;
}

} // namespace engine
