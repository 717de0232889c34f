#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace engine {

// One frame of a run: the time the next frame is due, or nothing once the run is over.
using MainLoopFrame = std::function<std::optional<std::chrono::steady_clock::time_point>()>;

// Runs frames until one says the run is over, then finish once; finish's result is the run's
// exit code.
// On the desktop each frame waits until the time the last one named and this returns the exit
// code. In a browser the page's animation frames drive the frames instead (the times are not
// waited for: nothing may block the page), this never returns to its caller, whose stack stays
// as it is while the page lives, and the exit code is handed to the page (Module.onRunFinished).
int RunMainLoop(MainLoopFrame frame, std::function<int()> finish);

} // namespace engine
