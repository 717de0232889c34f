/*
 * Runs the frames on the calling thread; a due time already past brings no wait.
 */
#include "engine/platform/MainLoop.h"

#include <thread>

namespace engine {

int RunMainLoop(MainLoopFrame frame, std::function<int()> finish) {
    while (const auto due = frame()) {
        std::this_thread::sleep_until(*due);
    }
    return finish();
}

} // namespace engine
