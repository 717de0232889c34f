#include "engine/platform/MainLoop.h"

#include <emscripten.h>
#include <memory>

// Tells the page where a desktop run would have ended, with its exit code.
EM_JS(void, BrainfallTellRunFinished, (int code), {
    if (Module.onRunFinished) {
        Module.onRunFinished(code);
    }
});

// Tells the page its first frame is drawn, so it can take its loading text away.
EM_JS(void, BrainfallTellFirstFrame, (), {
    if (Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});

namespace engine {

namespace {

struct LoopState {
    MainLoopFrame frame;
    std::function<int()> finish;
    bool framed = false;
};

void RunOneFrame(void* state) {
    auto& loop = *static_cast<LoopState*>(state);
    if (loop.frame()) {
        if (!loop.framed) {
            loop.framed = true;
            BrainfallTellFirstFrame();
        }
        return;
    }
    emscripten_cancel_main_loop();
    const int code = loop.finish();
    BrainfallTellRunFinished(code);
}

} // namespace

int RunMainLoop(MainLoopFrame frame, std::function<int()> finish) {
    // Lives as long as the page: the loop's callbacks reach it from the browser's frames.
    auto* state = new LoopState{std::move(frame), std::move(finish)};
    // Each animation frame runs one; the call does not return (the stack below stays alive).
    emscripten_set_main_loop_arg(RunOneFrame, state, 0, 1);
    return 0;
}

} // namespace engine
