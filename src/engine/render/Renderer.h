#pragma once

#include "engine/core/Colour.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class Scene;
class Window;

// What one drawn frame held, for benchmarks and tests.
struct RenderStats {
    int meshesDrawn = 0;
    int shadowCasters = 0;
    int particles = 0;
    int quads2D = 0;
};

// Where a frame goes: the drawable's size in pixels and how many pixels one window point covers.
struct RenderTarget {
    int width = 540;
    int height = 960;
    float pixelScale = 1.0f;
};

// The OpenGL renderer. A frame is: sky, the shadow map of the sun, the scene's active, enabled
// mesh renderers (opaque, then transparent back to front), particles, the engine's DrawList2D
// and last the screen fader's cover. Needs a current GL 3.3 core or GLES 3.0 context.
class Renderer {
public:
    Renderer(Engine& engine, bool gles);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }

    // Draws the engine's active scene into the current framebuffer.
    void DrawFrame(const RenderTarget& target);
    // The pixels of the current framebuffer, top row first (call before swapping).
    Image ReadPixels(const RenderTarget& target) const;
    const RenderStats& Stats() const { return _stats; }

    // Provides the DrawList2D service if there is none and registers the Draw phase step: draws
    // (when due, see below), hands the frame to pending captures, swaps, and empties the draw
    // list. The window must outlive the engine's frames.
    void Install(Engine& engine, Window& window);
    // Skippable frames: when drawEveryFrame is off (headless), a frame is only drawn after
    // RequestDraw(), for one frame.
    void SetDrawEveryFrame(bool drawEveryFrame) { _drawEveryFrame = drawEveryFrame; }
    void RequestDraw() { _drawRequested = true; }
    // Calls capture with this frame's pixels once it is drawn; implies RequestDraw().
    void RequestCapture(std::function<void(const Image&)> capture);
    // Whether the last Draw phase drew.
    bool DrewLastFrame() const { return _drewLastFrame; }
    // Wait for the GPU at the end of each drawn frame, so frame timings include its work.
    void SetFinishEachFrame(bool finish) { _finishEachFrame = finish; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _ok = false;
    std::string _error;
    RenderStats _stats;
    bool _drawEveryFrame = true;
    bool _drawRequested = false;
    bool _drewLastFrame = false;
    bool _finishEachFrame = false;
    std::vector<std::function<void(const Image&)>> _captures;
};

} // namespace engine
