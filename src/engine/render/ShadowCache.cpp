#include "engine/render/ShadowCache.h"

#include "engine/render/ViewGeometry.h"

#include <algorithm>

namespace engine {

ShadowUpdate ShadowCache::Update(std::span<const FrameItem> casters, const glm::mat4& lightViewProjection) {
    ShadowUpdate update;
    ShadowWork& work = update.work;
    ShadowChanges& changes = update.changes;
    const std::uint64_t frame = ++_frame;
    std::vector<TexelRect>& dirty = work.cleared;
    bool whole = !_stillDrawn;
    int shiftX = 0;
    int shiftY = 0;
    if (!whole && lightViewProjection != _stillMatrix) {
        whole = !TexelShift(_stillMatrix, lightViewProjection, shiftX, shiftY);
    }
    if (!whole && (shiftX != 0 || shiftY != 0)) {
        work.slid = true;
        work.shiftX = shiftX;
        work.shiftY = shiftY;
        _stillLayer = 1 - _stillLayer;
        if (shiftX > 0) {
            dirty.push_back({0, 0, shiftX, ShadowMapSize});
        } else if (shiftX < 0) {
            dirty.push_back({ShadowMapSize + shiftX, 0, ShadowMapSize, ShadowMapSize});
        }
        if (shiftY > 0) {
            dirty.push_back({0, 0, ShadowMapSize, shiftY});
        } else if (shiftY < 0) {
            dirty.push_back({0, ShadowMapSize + shiftY, ShadowMapSize, ShadowMapSize});
        }
        const auto slide = [](int t, int by) { return std::clamp(t + by, 0, ShadowMapSize); };
        for (auto& [id, history] : _history) {
            TexelRect& rect = history.stillFootprint;
            rect = {slide(rect.x0, shiftX), slide(rect.y0, shiftY), slide(rect.x1, shiftX),
                    slide(rect.y1, shiftY)};
        }
        _stillMatrix = lightViewProjection;
    }
    work.stillLayer = _stillLayer;
    for (const FrameItem& item : casters) {
        const glm::mat4 objectToLight = lightViewProjection * item.state.model;
        if (OutsideClip(objectToLight, *item.bounds)) {
            continue;
        }
        History& history = _history[item.id];
        if (history.stamp != item.stamp || history.version != item.state.meshVersion ||
            history.mesh != item.state.mesh) {
            history.stamp = item.stamp;
            history.version = item.state.meshVersion;
            history.mesh = item.state.mesh;
            history.movedFrame = frame;
        }
        history.seenFrame = frame;
        if (frame - history.movedFrame < StillAfterFrames) {
            if (history.inStill) {
                dirty.push_back(history.stillFootprint);
                changes.patched.push_back(history.stillCorners);
                history.inStill = false;
            }
            changes.moving.push_back(&item);
            continue;
        }
        const TexelRect footprint = Footprint(objectToLight, *item.bounds);
        if (!history.inStill) {
            work.joining.push_back(&item);
            history.inStill = true;
            const std::array<glm::vec3, 8> local = Corners(*item.bounds);
            for (std::size_t i = 0; i < 8; ++i) {
                history.stillCorners[i] = glm::vec3(item.state.model * glm::vec4(local[i], 1.0f));
            }
        }
        history.stillFootprint = footprint;
        work.still.push_back({&item, footprint});
    }
    // Renderers gone or out of the sun's view are forgotten, their still shadows with them.
    std::erase_if(_history, [frame, &dirty, &changes](const auto& entry) {
        if (entry.second.seenFrame == frame) {
            return false;
        }
        if (entry.second.inStill) {
            dirty.push_back(entry.second.stillFootprint);
            changes.patched.push_back(entry.second.stillCorners);
        }
        return true;
    });
    if (whole) {
        dirty.assign(1, TexelRect{0, 0, ShadowMapSize, ShadowMapSize});
        work.joining.clear();
        _stillMatrix = lightViewProjection;
        _stillDrawn = true;
        work.drawnWhole = true;
    }
    JoinOverlapping(dirty);

    const bool stillChanged = whole || work.slid || !dirty.empty() || !work.joining.empty();
    // What the surfaces see changes only where the still layer was cleared and drawn again: a
    // caster joining it was in the moving layer at the same place the frame before. A patch
    // changes only the shadow of the casters it lost (the others are drawn back as they were).
    changes.redrawnWhole = whole || work.slid;
    if (changes.redrawnWhole) {
        changes.patched.clear();
    }
    if (changes.moving.empty()) {
        work.sampledLayer = _stillLayer;
        _movingMatchesStill = _movingMatchesStill && !stillChanged;
        return update;
    }
    // The moving layer is the still one with the moving casters drawn over it. While the still
    // layer keeps, only where they were drawn last is copied back from it; else all.
    if (stillChanged || !_movingMatchesStill) {
        _movingDrawn.assign(1, TexelRect{0, 0, ShadowMapSize, ShadowMapSize});
    }
    JoinOverlapping(_movingDrawn);
    work.copied = _movingDrawn;
    work.moving = changes.moving;
    _movingDrawn.clear();
    for (const FrameItem* item : changes.moving) {
        _movingDrawn.push_back(Footprint(lightViewProjection * item->state.model, *item->bounds));
    }
    _movingMatchesStill = true;
    work.sampledLayer = 1 - _stillLayer;
    return update;
}

} // namespace engine
