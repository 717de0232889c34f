#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// The headless renderer: wants every frame and draws nothing, so the interface builds its draw
// list each frame (Engine::DrawList() holds it until the next frame) for tests to read.
class RecordingRenderer final : public Renderer {
public:
    bool WantsFrame() override { return true; }
    void Render(Scene&, const DrawList2D&, Colour cover) override {
        ++_framesDrawn;
        _lastCover = cover;
    }

    int FramesDrawn() const { return _framesDrawn; }
    // The fader's cover of the last frame drawn.
    Colour LastCover() const { return _lastCover; }

private:
    int _framesDrawn = 0;
    Colour _lastCover;
};

} // namespace engine
