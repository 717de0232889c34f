#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The room a window may take on a screen: the usable area (the screen less its panels and docks)
// and the frame the window manager draws round a window, in points.
struct ScreenRoom {
    glm::ivec2 usable{0, 0};
    int frameTop = 0; // the title bar
    int frameLeft = 0;
    int frameRight = 0;
    int frameBottom = 0;
};

// The largest size of wanted's shape, no larger than wanted, whose window and frame fit the room;
// wanted as it is when the room is unknown (zero). Never below minimumSide points a side.
glm::ivec2 FitWindow(glm::ivec2 wanted, const ScreenRoom& room, int minimumSide = 120);

} // namespace engine
