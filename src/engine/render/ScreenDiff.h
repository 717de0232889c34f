#pragma once

#include "engine/render/ChangedArea.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FrameView.h"
#include "engine/render/ShadowCache.h"
#include "engine/render/ShadowColumn.h"

#include <vector>

namespace engine {

class Scene;

// What changed on screen since the last drawn frame: all of it when the view's draw state or the
// whole of the still shadows did; else the places of the meshes, moving shadows, patched still
// shadows, particles and interface quads that moved, changed, came or went. Each mesh is keyed by
// its draw states (see DrawState), so whatever the passes draw with is in its key. No GL.
class ScreenDiff {
public:
    // One call per drawn frame, after the shadow cache's update; whole forces the whole target
    // (a frame drawn whole on purpose, or one with nothing kept from the last). The rectangles to
    // draw again (see ChangedArea::End).
    std::vector<PixelRect> Find(const FrameView& view, const ShadowChanges& shadows, Scene& scene,
                                const DrawList2D& interface, bool whole);

private:
    void AddShadowColumns(const FrameView& view, const ShadowChanges& shadows, float lowestY);
    void AddParticles(const FrameView& view, Scene& scene);
    void AddInterface(const FrameView& view, const DrawList2D& interface);

    ChangedArea _changed;
    ChangedArea::Key _key;
    ChangedArea::Key _viewKey;
    std::vector<ShadowFloor> _floors;
    std::vector<ShadowReceiver> _receivers;
    std::vector<Quad2D> _lastQuads;
    std::vector<std::uint64_t> _lastQuadVersions;
    PixelRect _lastParticles;
};

} // namespace engine
