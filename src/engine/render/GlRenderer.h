#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Image.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/ViewGeometry.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class Scene;
class FrameTarget;
struct FrameItem;
struct FrameView;
struct ShadowWork;

// The renderer on OpenGL 3.3 core or GLES 3.0, in its frame target's context. A frame is, pass by pass:
// the shadow map of the sun (kept but where casters moved), the scene's active, enabled
// mesh renderers in view (opaque nearest first, the sky behind them, then transparent back to
// front), particles, the interface's draw list and last the screen fader's cover.
class GlRenderer final : public Renderer {
public:
    // Draws in the target's GL context, current from here on; the target must outlive the
    // renderer (the engine destroys its renderer slot before its platform slot, the window).
    GlRenderer(Engine& engine, FrameTarget& target);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }

    bool WantsFrame() override { return _drawEveryFrame || _drawRequested; }
    // Draws (see WantsFrame), hands the frame to pending captures and presents it on the target
    // (unless nothing changed since the last frame shown, and it was shown lately).
    void Render(Scene& scene, const DrawList2D& interface, Colour cover) override;

    // Draws the scene into the current framebuffer.
    void DrawFrame(const RenderTarget& target, Scene& scene, const DrawList2D& interface, Colour cover);
    // The pixels of the current framebuffer, top row first (call before presenting).
    Image ReadPixels(const RenderTarget& target) const;
    const RenderStats& Stats() const { return _stats; }

    // Skippable frames: when drawEveryFrame is off (headless), a frame is only drawn after
    // RequestDraw(), for one frame.
    void SetDrawEveryFrame(bool drawEveryFrame) { _drawEveryFrame = drawEveryFrame; }
    void RequestDraw() { _drawRequested = true; }
    // Calls capture with this frame's pixels once it is drawn; implies RequestDraw().
    void RequestCapture(std::function<void(const Image&)> capture);
    // Frames drawn so far.
    int FramesDrawn() const { return _framesDrawn; }
    // Wait for the GPU at the end of each drawn frame, so frame timings include its work.
    void SetFinishEachFrame(bool finish) { _finishEachFrame = finish; }
    // Wait for the GPU after each pass and time it (Stats().passMilliseconds): for benchmarks.
    void SetPassTimings(bool timed) { _passTimings = timed; }
    // Draw every frame whole rather than only what changed since the last: to compare the two.
    void SetRedrawWhole(bool whole) { _redrawWhole = whole; }

private:
    // Draws what changed since the last frame into the kept frame; false when nothing did.
    bool DrawChanges(const RenderTarget& target, Scene& scene, const DrawList2D& interface, Colour cover);
    void ShowFrame(const RenderTarget& target);
    void DrawShadowMap(const FrameView& view, const ShadowWork& work);
    void DrawOccluders(const FrameView& view);
    void DrawOpaque(const FrameView& view);
    void DrawSky(const FrameView& view);
    void DrawTransparent(const FrameView& view);
    void DrawParticles(const FrameView& view, Scene& scene);
    void DrawInterface(const FrameView& view, const DrawList2D& interface);
    void DrawMeshes(const FrameView& view, const std::vector<FrameItem>& items, bool transparent);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    FrameTarget& _target;
    bool _ok = false;
    std::string _error;
    RenderStats _stats;
    bool _drawEveryFrame = true;
    bool _drawRequested = false;
    int _framesDrawn = 0;
    int _framesUnshown = 0; // drawn since the target last showed a frame, nothing having changed
    bool _finishEachFrame = false;
    bool _passTimings = false;
    bool _redrawWhole = false;
    std::vector<std::function<void(const Image&)>> _captures;
};

} // namespace engine
