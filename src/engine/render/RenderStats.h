#pragma once

namespace engine {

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

} // namespace engine
