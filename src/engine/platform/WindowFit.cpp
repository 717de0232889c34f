/*
 * Takes the frame off the usable area and scales both sides by one factor, at most 1, which keeps
 * the shape.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec2 FitWindow(glm::ivec2 wanted, const ScreenRoom& room, int minimumSide) {
    const int roomWidth = room.usable.x - room.frameLeft - room.frameRight;
    const int roomHeight = room.usable.y - room.frameTop - room.frameBottom;
    if (room.usable.x <= 0 || room.usable.y <= 0 || roomWidth <= 0 || roomHeight <= 0 || wanted.x <= 0 ||
        wanted.y <= 0) {
        return wanted;
    }
    const double scale = std::min(
        {1.0, static_cast<double>(roomWidth) / wanted.x, static_cast<double>(roomHeight) / wanted.y});
    // Rounded down, so the shrunk window never pokes a point past the room.
    const glm::ivec2 fitted{static_cast<int>(std::floor(wanted.x * scale)),
                            static_cast<int>(std::floor(wanted.y * scale))};
    // The minimum holds for each side alone and may change the shape: at scale 0.125, 540 x 960
    // becomes 67 x 120, then 120 x 120.
    return {std::max(fitted.x, minimumSide), std::max(fitted.y, minimumSide)};
}

} // namespace engine
