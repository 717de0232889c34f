#include "engine/render/ScreenDiff.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ViewGeometry.h"

#include <algorithm>
#include <limits>

namespace engine {

std::vector<PixelRect> ScreenDiff::Find(const FrameView& view, const ShadowChanges& shadows, Scene& scene,
                                        const DrawList2D& interface, bool whole) {
    const RenderTarget& target = view.target;
    _changed.Begin(target.width, target.height);
    ChangedArea::Key& key = _key;
    key.clear();
    AddToKey(key, view.state);
    if (key != _viewKey || shadows.redrawnWhole || whole) {
        _changed.Whole();
        _viewKey = key;
    }

    // Meshes in view: where they stand, their mesh and everything their materials show.
    float lowestY = std::numeric_limits<float>::max();
    for (const std::vector<FrameItem>* items : {&view.opaque, &view.transparent}) {
        for (const FrameItem& item : *items) {
            lowestY = std::min(lowestY, item.worldLow.y);
            key.clear();
            AddToKey(key, item.state);
            for (std::size_t i = item.firstMaterial; i < item.firstMaterial + item.materialCount; ++i) {
                AddToKey(key, view.materials[i]);
            }
            if (ChangedArea::Holds* holds = _changed.Track(item.id, 0, key, item.screen)) {
                holds->push_back(item.mesh);
                for (std::size_t i = item.firstMaterial; i < item.firstMaterial + item.materialCount; ++i) {
                    holds->push_back(view.textures[i]);
                }
            }
        }
    }
    AddShadowColumns(view, shadows, lowestY);
    AddParticles(view, scene);
    AddInterface(view, interface);
    return _changed.End();
}

// A moving caster's shadow falls within the column of sun rays from its box (see ShadowColumn),
// grown by the soft edge and the lookups' offset; so did the shadow a patch of the still layer
// took away.
void ScreenDiff::AddShadowColumns(const FrameView& view, const ShadowChanges& shadows, float lowestY) {
    const RenderTarget& target = view.target;
    const ViewDrawState& state = view.state;
    const float edge = 4.0f * 2.0f * view.shadowRange / ShadowMapSize + 0.1f;
    // Still, shadow-casting, opaque meshes in view whose top is a flat cover, standing upright,
    // and the boxes of everything in view.
    _floors.clear();
    _receivers.clear();
    if (!shadows.moving.empty() || !shadows.patched.empty()) {
        for (const FrameItem& item : view.opaque) {
            const glm::mat4& m = item.state.model;
            const bool upright = std::abs(m[0].y) < 1e-5f && std::abs(m[2].y) < 1e-5f &&
                                 std::abs(m[1].x) < 1e-5f && std::abs(m[1].z) < 1e-5f && m[1].y > 0.0f;
            const FloorShape& shape = *item.floorShape;
            if (shape.outline.empty() || !upright ||
                std::any_of(shadows.moving.begin(), shadows.moving.end(),
                            [&item](const FrameItem* moving) { return moving->id == item.id; })) {
                continue;
            }
            ShadowFloor floor;
            floor.outline = &shape.outline;
            // The outline's corners land at the top when placed at y 0 of a matrix raised to it.
            floor.floorToWorld = m;
            floor.floorToWorld[3] += m[1] * shape.top;
            floor.top = (m * glm::vec4(0.0f, shape.top, 0.0f, 1.0f)).y;
            floor.bottom = (m * glm::vec4(0.0f, shape.bottom, 0.0f, 1.0f)).y;
            floor.casts =
                item.state.castsShadows != 0 && !OutsideClip(state.lightViewProjection * m, *item.bounds);
            const glm::vec4 eye = glm::inverse(floor.floorToWorld) * glm::vec4(state.cameraPosition, 1.0f);
            floor.hides =
                state.cameraPosition.y > floor.top && InsideOutline(shape.outline, {eye.x, eye.z}, 0.0f);
            if (floor.casts || floor.hides) {
                _floors.push_back(floor);
            }
        }
        for (const std::vector<FrameItem>* items : {&view.opaque, &view.transparent}) {
            for (const FrameItem& item : *items) {
                _receivers.push_back({item.worldLow, item.worldHigh});
            }
        }
    }
    const bool shadowsLit = state.lightDirection.y < -0.05f && lowestY < std::numeric_limits<float>::max();
    ShadowFloorCuts cuts(_floors, state.lightDirection);
    const auto columnRect = [&](const std::array<glm::vec3, 8>& corners) {
        if (!shadowsLit) {
            return PixelRect{0, 0, target.width, target.height};
        }
        const float bottom =
            ShadowColumnBottom(corners, state.lightDirection, edge, cuts, _receivers, lowestY);
        const std::array<glm::vec3, 16> column =
            ShadowColumnCorners(corners, state.lightDirection, edge, bottom);
        return ScreenRect(state.viewProjection, column.data(), 16, target);
    };
    // A caster the still layer lost: its shadow there is gone from the column under where it stood.
    for (const std::array<glm::vec3, 8>& corners : shadows.patched) {
        _changed.Add(columnRect(corners));
    }
    ChangedArea::Key& key = _key;
    for (const FrameItem* caster : shadows.moving) {
        key.clear();
        AddToKey(key, caster->state);
        // Where it stood last frame, in the same view: its column is the one worked out then,
        // unless the still layer lost casters, which may have been floors its column stopped on.
        if (!_changed.IsWhole() && shadows.patched.empty() && _changed.Keep(caster->id, 1, key)) {
            continue;
        }
        const std::array<glm::vec3, 8> local = Corners(*caster->bounds);
        std::array<glm::vec3, 8> corners;
        for (std::size_t i = 0; i < 8; ++i) {
            corners[i] = glm::vec3(caster->state.model * glm::vec4(local[i], 1.0f));
        }
        const PixelRect rect = columnRect(corners);
        if (ChangedArea::Holds* holds = _changed.Track(caster->id, 1, key, rect)) {
            holds->push_back(caster->mesh);
        }
    }
}

// Particles: wherever they were and are.
void ScreenDiff::AddParticles(const FrameView& view, Scene& scene) {
    PixelRect particles;
    for (const ParticleEffect* effect : scene.FindComponents<ParticleEffect>()) {
        for (const ParticleEffect::Particle& p : effect->Particles()) {
            const Bounds around{p.position, glm::vec3(effect->SizeOf(p) * 0.75f)};
            const std::array<glm::vec3, 8> corners = Corners(around);
            particles.Add(ScreenRect(view.state.viewProjection, corners.data(), 8, view.target));
        }
    }
    _changed.Add(_lastParticles);
    _changed.Add(particles);
    _lastParticles = particles;
}

// Interface quads: past the run they begin with and the run they end with in common with the
// last frame's (a bubble or a label coming or going shifts the ones after it), the rest changed.
void ScreenDiff::AddInterface(const FrameView& view, const DrawList2D& interface) {
    const std::vector<Quad2D>& now = interface.quads;
    const std::vector<Quad2D>& before = _lastQuads;
    std::size_t head = 0;
    while (head < now.size() && head < before.size() &&
           SameQuad(before[head], _lastQuadVersions[head], now[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < now.size() - head && tail < before.size() - head &&
           SameQuad(before[before.size() - 1 - tail], _lastQuadVersions[before.size() - 1 - tail],
                    now[now.size() - 1 - tail])) {
        ++tail;
    }
    for (std::size_t i = head; i + tail < before.size(); ++i) {
        _changed.Add(QuadRect(before[i], view.target));
    }
    for (std::size_t i = head; i + tail < now.size(); ++i) {
        _changed.Add(QuadRect(now[i], view.target));
    }
    _lastQuads = interface.quads;
    _lastQuadVersions.clear();
    for (const Quad2D& quad : interface.quads) {
        _lastQuadVersions.push_back(quad.image ? quad.image->Version() : 0);
    }
}

} // namespace engine
