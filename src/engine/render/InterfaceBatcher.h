#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/FrameView.h"
#include "engine/render/ImageAnalysis.h"
#include "engine/render/InterfaceAtlas.h"
#include "engine/render/QuadVertex.h"

#include <vector>

namespace engine {

// A run of interface vertices drawn with one program and one texture.
struct InterfaceBatch {
    ImagePtr own;            // drawn from the picture's own texture; null: the atlas or no texture
    bool untextured = false; // by the plain program, fetching nothing
    std::size_t first = 0;   // into the vertices
    std::size_t count = 0;
    bool minified = false; // its own texture is drawn shrunk: with mipmaps
};

// The interface's quads turned into vertices in window points (y down) and batches, in order:
// most from the atlas (a picture, or the white patch for a plain colour), a plain run large
// enough without a texture, pictures drawn shrunk or too big from textures of their own, and a
// quad over a one-coloured part of its picture as a plain one. Also the interface's opaque parts
// as occluders. No GL: the atlas's texture is the caller's.
class InterfaceBatcher {
public:
    explicit InterfaceBatcher(InterfaceAtlas::Upload upload) : _atlas(std::move(upload)) {}

    InterfaceAtlas& Atlas() { return _atlas; }
    // Chooses each quad's look as in a frame drawn whole and holds the frame's pictures in the
    // atlas: once a drawn frame, before Build.
    void Prepare(const FrameView& view, const DrawList2D& interface, ImageFacts& facts);
    // The vertices of the quads over the view's area (all when whole), then the fader's cover when
    // it shows, for the same draw list as Prepare's. Returns the quads drawn with a texture fetch.
    int Build(const FrameView& view, const DrawList2D& interface, std::vector<QuadVertex>& vertices,
              std::vector<InterfaceBatch>& batches);
    // Two triangles (at z -1) for the fully opaque part of each opaque, upright quad: the scene
    // under them is hidden, so none of it need be shaded there.
    static void BuildOccluders(const DrawList2D& interface, ImageFacts& facts,
                               std::vector<QuadVertex>& vertices);

private:
    struct Look {
        ImagePtr own;
        std::optional<Colour> uniform;
        bool minified = false;
        // Drawn by the program without a texture: a run of plain quads large enough that a
        // texture fetch over its pixels would cost more than the program switches around it.
        bool untextured = false;
    };
    InterfaceAtlas _atlas;
    std::vector<Look> _looks;
    std::vector<ImagePtr> _atlasImages;
};

} // namespace engine
