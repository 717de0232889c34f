#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Image.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class Scene;
class Window;

// The passes of a frame, in the order they are drawn.
enum class RenderPass { Shadows, Opaque, Sky, Transparent, Particles, Interface, Count };
inline constexpr const char* RenderPassNames[] = {"shadows",     "opaque",    "sky",
                                                  "transparent", "particles", "interface"};

// What one drawn frame held, for benchmarks and tests.
struct RenderStats {
    int meshesDrawn = 0;              // in view, after culling
    int shadowCasters = 0;            // drawn into the shadow map this frame (0 when it was kept)
    long shadowTexelsDrawn = 0;       // of the shadow map, cleared and drawn again
    long shadowTexelsCopied = 0;      // of the still layer, copied into the moving one
    bool shadowMapDrawnWhole = false; // the sun's box moved along the light (or the first frame)
    bool shadowMapSlid = false;       // the sun's box slid across the light: the map moved over
    int texturesUploaded = 0;         // images sent to the GPU this frame, mipmap levels not counted
    long texelsUploaded = 0;          // their texels, mipmap levels included
    int meshesUploaded = 0;
    int particles = 0;
    int quads2D = 0;
    int texturedQuads2D = 0;     // of those, drawn with a texture fetch
    long long redrawnPixels = 0; // drawn again this frame; the rest is kept from the last frame
    // Milliseconds each pass took, when pass timings are on (SetPassTimings).
    double passMilliseconds[static_cast<int>(RenderPass::Count)] = {};
    // Milliseconds of the whole of Render: drawing, captures, the swap and any finish; and the
    // processor time of the calling thread in it (vertex work, binning, uploads and shader
    // compiling are done there, the rasteriser's pixels in threads of its own).
    double renderMilliseconds = 0.0;
    double renderThreadMilliseconds = 0.0;
};

// Where a frame goes: the drawable's size in pixels and how many pixels one window point covers.
struct RenderTarget {
    int width = 540;
    int height = 960;
    float pixelScale = 1.0f;
};

// The renderer on OpenGL 3.3 core or GLES 3.0, in the window's context. A frame is, pass by pass:
// the shadow map of the sun (kept but where casters moved), the scene's active, enabled
// mesh renderers in view (opaque nearest first, the sky behind them, then transparent back to
// front), particles, the interface's draw list and last the screen fader's cover.
class GlRenderer final : public Renderer {
public:
    // The window (and its GL context) must outlive the renderer: the engine destroys its renderer
    // slot before its platform slot.
    GlRenderer(Engine& engine, Window& window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }

    bool WantsFrame() override { return _drawEveryFrame || _drawRequested; }
    // Draws (see WantsFrame), hands the frame to pending captures and swaps the window.
    void Render(Scene& scene, const DrawList2D& interface, Colour cover) override;

    // Draws the scene into the current framebuffer.
    void DrawFrame(const RenderTarget& target, Scene& scene, const DrawList2D& interface, Colour cover);
    // The pixels of the current framebuffer, top row first (call before swapping).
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
    struct Item;
    struct View;
    View PrepareView(const RenderTarget& target, Scene& scene);
    PixelRect FindChangedArea(const View& view, Scene& scene, const DrawList2D& interface, Colour cover);
    void DrawShadowMap(const View& view);
    void DrawOccluders(const View& view, const DrawList2D& interface);
    void DrawOpaque(const View& view);
    void DrawSky(const View& view);
    void DrawTransparent(const View& view);
    void DrawParticles(const View& view, Scene& scene);
    void DrawInterface(const View& view, const DrawList2D& interface, Colour cover);
    void DrawMeshes(const View& view, const std::vector<Item>& items, bool transparent);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    Window& _window;
    bool _ok = false;
    std::string _error;
    RenderStats _stats;
    bool _drawEveryFrame = true;
    bool _drawRequested = false;
    int _framesDrawn = 0;
    bool _finishEachFrame = false;
    bool _passTimings = false;
    bool _redrawWhole = false;
    std::vector<std::function<void(const Image&)>> _captures;
};

} // namespace engine
