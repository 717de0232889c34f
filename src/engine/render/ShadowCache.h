#pragma once

#include "engine/render/FrameView.h"
#include "engine/render/ShadowTexels.h"

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {

// What surfaces will see changed in the shadow map this frame, for the changed-area step.
struct ShadowChanges {
    std::vector<const FrameItem*> moving; // drawn into the moving layer (into the frame's casters)
    // The world boxes of casters the still layer lost: the shadow each patch took away.
    std::vector<std::array<glm::vec3, 8>> patched;
    bool redrawnWhole = false; // the still layer was drawn whole or slid: every shadow may differ
};

// What the shadow pass draws this frame, in order, into the two layers (indices 0 and 1).
struct ShadowWork {
    bool drawnWhole = false; // the sun's box moved along the light (or the first frame)
    // Slid across the light by whole texels: the old still layer is copied over by the shift into
    // the other layer, which becomes the still one (stillLayer).
    bool slid = false;
    int shiftX = 0;
    int shiftY = 0;
    int stillLayer = 0;
    // Of the still layer: each rectangle cleared and drawn again from the still casters reaching
    // into it, then the casters joining it drawn over it as it is (depth keeps the nearest).
    struct StillCaster {
        const FrameItem* item;
        TexelRect footprint;
    };
    std::vector<TexelRect> cleared;
    std::vector<StillCaster> still;
    std::vector<const FrameItem*> joining;
    // With moving casters: these rectangles of the still layer copied into the other one, then
    // the moving casters drawn over it there.
    std::vector<TexelRect> copied;
    std::vector<const FrameItem*> moving;
    int sampledLayer = 0; // the layer surfaces sample
};

struct ShadowUpdate {
    ShadowWork work;
    ShadowChanges changes;
};

// The sun's depth map in two layers: the still casters, and the moving ones (a windmill's sails,
// a contestant's gestures) drawn each frame over a copy of it. The still layer is drawn whole
// only when the sun's box moves along the light; when it slides across (the camera crossing a
// focus step) the layer slides with it and the strip it uncovers is drawn. A caster that comes to
// rest is drawn into it, and one that starts moving or goes leaves the rectangle it covered there
// to be cleared and drawn again from the casters reaching into it. The layer is then what a whole
// redraw would give, at the cost of one contestant's patch. Most frames of a turn draw neither.
// This is the bookkeeping (each caster's history, what each layer holds); the drawing is the
// shadow pass's. No GL.
class ShadowCache {
public:
    // Frames a caster must keep its place before it joins the still layer.
    static constexpr std::uint64_t StillAfterFrames = 30;

    // One frame with a camera: casters are all that cast this frame, seen by the sun or not, ids
    // the same from frame to frame; the returned pointers point into them.
    ShadowUpdate Update(std::span<const FrameItem> casters, const glm::mat4& lightViewProjection);

private:
    // Each caster's place as last seen, to tell what moves, and whether (and where) the still
    // layer holds it.
    struct History {
        std::uint64_t stamp = 0;
        std::uint64_t version = 0;
        const GpuMesh* mesh = nullptr;
        std::uint64_t movedFrame = 0;
        std::uint64_t seenFrame = 0;
        bool inStill = false;
        TexelRect stillFootprint;
        // Its box in the world while the still layer holds it: where that shadow could fall.
        std::array<glm::vec3, 8> stillCorners{};
    };
    std::unordered_map<const void*, History> _history;
    std::uint64_t _frame = 0;
    bool _stillDrawn = false;
    glm::mat4 _stillMatrix{1.0f};
    int _stillLayer = 0;
    // The moving layer is the still one but where the moving casters were last drawn into it.
    bool _movingMatchesStill = false;
    std::vector<TexelRect> _movingDrawn;
};

} // namespace engine
