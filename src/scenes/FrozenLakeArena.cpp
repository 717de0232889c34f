#include "scenes/FrozenLakeArena.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"
#include "scenes/ArenaKit.h"
#include "scenes/IcePlatformTemplate.h"

#include <array>

namespace {

using arena_kit::Block;
using arena_kit::Pile;
using arena_kit::Shade;
using arena_kit::Shape;
using engine::Colour;
using engine::SceneObject;

// The lake ice is thick enough that nothing is seen under it; the open water is opaque, so what
// sinks is gone from view below its surface, and the bottom is deep enough that nothing sticks out.
constexpr float IceDepth = 6.0f;
constexpr float LakeBottom = -4.5f;
constexpr float ShoreReach = 40.0f;
// Open water reaches a little past the floes on every side.
constexpr float ChannelMargin = 0.55f;

const Colour Water{0.12f, 0.33f, 0.47f, 1.0f};
const Colour PineGreen{0.16f, 0.38f, 0.34f, 1.0f};
const Colour Bark{0.42f, 0.30f, 0.24f, 1.0f};
const Colour Stone{0.55f, 0.58f, 0.64f, 1.0f};
const Colour Snow{0.97f, 0.98f, 1.0f, 1.0f};

// Sub-meshes of the shore's pile of dressing, each in its own colour.
enum Dressing : int { BarkPart, NeedlesPart, SnowPart, StonePart };

// A pine of three stacked cones, each with snow on its shoulders.
void Pine(arena_kit::MeshPile& pile, glm::vec3 at, float height) {
    pile.Add(BarkPart, *engine::MakeCylinder(0.08f * height, 0.25f * height, 6),
             at + glm::vec3(0.0f, 0.12f * height, 0.0f));
    for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        const float radius = (0.34f - 0.08f * t) * height;
        const float tall = (0.42f - 0.06f * t) * height;
        const float y = (0.42f + 0.2f * t) * height;
        pile.Add(NeedlesPart, *engine::MakeCone(radius, tall, 7), at + glm::vec3(0.0f, y, 0.0f));
        pile.Add(SnowPart, *engine::MakeCone(radius * 0.55f, tall * 0.5f, 7),
                 at + glm::vec3(0.0f, y + tall * 0.27f, 0.0f));
    }
}

} // namespace

void BuildFrozenLake(engine::Scene& scene, const ArenaMood& mood, float rowLength, float platformDepth) {
    SceneObject& sunObject = scene.CreateObject("Sun");
    // A low winter sun from the left: long soft shadows, and a cool fill bounced off the snow.
    sunObject.SetLocalEulerAngles({-32.0f, -38.0f, 0.0f});
    auto& sun = sunObject.AddComponent<engine::SunLight>();
    sun.colour = {1.0f, 0.95f, 0.88f, 1.0f};
    sun.intensity = 0.62f;
    sun.ambientSky = {0.70f, 0.78f, 0.90f, 1.0f};
    sun.ambientGround = {0.78f, 0.82f, 0.90f, 1.0f};
    sun.shadowStrength = 0.4f;

    SceneObject& arena = scene.CreateObject("Arena");
    const float halfWidth = platformDepth * 0.5f + ChannelMargin;
    const float left = -platformDepth * 0.5f - 1.6f;
    const float right = rowLength + platformDepth * 0.5f + 1.6f;
    const float midX = (left + right) * 0.5f;
    const float width = right - left + 2.0f * ShoreReach;
    // The lake's ice around the channel, its top level with the floes' tops.
    const float iceY = IceSlabTop - IceDepth * 0.5f;
    Block(scene, arena, "IceFront", {midX, iceY, halfWidth + ShoreReach * 0.5f},
          {width, IceDepth, ShoreReach}, mood.ground);
    Block(scene, arena, "IceBack", {midX, iceY, -halfWidth - ShoreReach * 0.5f},
          {width, IceDepth, ShoreReach}, mood.ground);
    Block(scene, arena, "IceLeft", {left - ShoreReach * 0.5f, iceY, 0.0f},
          {ShoreReach, IceDepth, 2.0f * halfWidth}, mood.ground);
    Block(scene, arena, "IceRight", {right + ShoreReach * 0.5f, iceY, 0.0f},
          {ShoreReach, IceDepth, 2.0f * halfWidth}, mood.ground);
    // The open water: one opaque surface, and under it the bottom that catches what sinks.
    Shape(scene, &arena, "Water", engine::MakePlane(right - left, 2.0f * halfWidth), Water,
          {midX, IceWaterLevel, 0.0f});
    SceneObject& bottom = scene.CreateObject("LakeBottom", &arena);
    bottom.SetLocalPosition({midX, LakeBottom - 0.5f, 0.0f});
    bottom.AddComponent<engine::BoxCollider>().SetSize({right - left, 1.0f, 2.0f * halfWidth});
    // The channel's edge: a band of clear ice where the lake ice meets the water.
    arena_kit::MeshPile edges;
    for (const float z : {halfWidth + 0.1f, -halfWidth - 0.1f}) {
        edges.Add(0, *engine::MakeBox({right - left + 0.4f, 0.1f, 0.2f}), {midX, 0.03f, z});
    }
    for (const float x : {left - 0.1f, right + 0.1f}) {
        edges.Add(0, *engine::MakeBox({0.2f, 0.1f, 2.0f * halfWidth}), {x, 0.03f, 0.0f});
    }
    Pile(scene, &arena, "IceEdge", edges, {mood.trim});

    SceneObject& dressing = scene.CreateObject("Dressing");
    arena_kit::MeshPile pile;
    // Small floes adrift in the channel, between and beside the slabs.
    const std::array<glm::vec4, 5> floes = {{{-2.3f, 0.0f, 1.1f, 0.45f},
                                             {1.5f, 0.0f, -1.45f, 0.3f},
                                             {7.6f, 0.0f, 1.5f, 0.35f},
                                             {10.4f, 0.0f, -1.3f, 0.28f},
                                             {14.3f, 0.0f, -0.6f, 0.5f}}};
    for (const glm::vec4& f : floes) {
        pile.Add(SnowPart, *engine::MakeCylinder(f.w, 0.16f, 6), {f.x, IceWaterLevel + 0.04f, f.z});
    }
    // Drifts (flattened spheres half sunk into the ice) and snowy stones, clear of the row and
    // of the camera's view of it.
    const std::array<glm::vec3, 6> drifts = {{{-3.6f, 0.0f, 3.6f},
                                              {5.8f, 0.0f, -4.2f},
                                              {16.2f, 0.0f, 3.2f},
                                              {-2.0f, 0.0f, -5.5f},
                                              {11.8f, 0.0f, -6.4f},
                                              {3.0f, 0.0f, 4.6f}}};
    const engine::MeshPtr heap = engine::MakeSphere(0.5f, 9, 5);
    for (std::size_t i = 0; i < drifts.size(); ++i) {
        const float s = 1.0f + 0.35f * static_cast<float>(i % 3);
        pile.Add(SnowPart, *heap, drifts[i], {1.6f * s, 0.5f * s, 1.1f * s});
    }
    const std::array<glm::vec4, 4> stones = {{{-4.4f, 0.1f, -3.4f, 0.5f},
                                              {9.0f, 0.1f, -3.6f, 0.38f},
                                              {17.0f, 0.1f, -4.5f, 0.6f},
                                              {13.6f, 0.1f, 3.9f, 0.42f}}};
    for (const glm::vec4& r : stones) {
        pile.Add(StonePart, *engine::MakeSphere(r.w, 6, 4), {r.x, r.y, r.z});
        pile.Add(SnowPart, *engine::MakeSphere(r.w * 0.8f, 6, 3), {r.x, r.y + r.w * 0.45f, r.z});
    }
    // The far shore: a wood of pines, and snowy hills and peaks behind it.
    const std::array<glm::vec4, 11> pines = {{{-6.0f, 0.0f, -8.5f, 3.4f},
                                              {-3.2f, 0.0f, -11.0f, 4.2f},
                                              {0.6f, 0.0f, -13.5f, 4.8f},
                                              {3.8f, 0.0f, -10.0f, 3.0f},
                                              {6.8f, 0.0f, -12.5f, 4.4f},
                                              {9.6f, 0.0f, -9.2f, 3.2f},
                                              {12.4f, 0.0f, -14.0f, 5.0f},
                                              {15.4f, 0.0f, -10.4f, 3.6f},
                                              {18.6f, 0.0f, -8.0f, 3.0f},
                                              {-6.4f, 0.0f, 2.6f, 2.4f},
                                              {18.8f, 0.0f, 2.2f, 2.6f}}};
    for (const glm::vec4& p : pines) {
        Pine(pile, {p.x, p.y, p.z}, p.w);
    }
    Pile(scene, &dressing, "Shore", pile, {Bark, PineGreen, Snow, Stone});

    for (int i = 0; i < 5; ++i) {
        const float x = -22.0f + static_cast<float>(i) * 14.0f;
        pile.Add(0, *engine::MakeSphere(10.0f + static_cast<float>(i % 2) * 3.0f, 10, 6), {x, -4.5f, -36.0f});
    }
    Pile(scene, &dressing, "Hills", pile, {Shade(Snow, 0.93f)});
    // Far away, unlit so they stay pale and soft: the peaks and a few clouds.
    const std::array<glm::vec4, 4> peaks = {{{-14.0f, 7.0f, -62.0f, 14.0f},
                                             {2.0f, 9.0f, -70.0f, 18.0f},
                                             {20.0f, 6.5f, -60.0f, 13.0f},
                                             {34.0f, 8.0f, -68.0f, 16.0f}}};
    for (const glm::vec4& p : peaks) {
        pile.Add(0, *engine::MakeCone(p.w, 2.0f * p.y, 7), {p.x, 0.0f, p.z});
    }
    const std::array<glm::vec3, 3> clouds = {
        {{-8.0f, 12.0f, -32.0f}, {8.0f, 14.0f, -36.0f}, {22.0f, 11.5f, -30.0f}}};
    for (const glm::vec3& c : clouds) {
        for (int k = 0; k < 3; ++k) {
            const float dx = (static_cast<float>(k) - 1.0f) * 1.7f;
            pile.Add(1, *engine::MakeSphere(k == 1 ? 1.6f : 1.2f, 8, 6),
                     c + glm::vec3(dx, k == 1 ? 0.4f : 0.0f, 0.0f));
        }
    }
    Pile(scene, &dressing, "Sky", pile, {{0.80f, 0.86f, 0.94f, 1.0f}, Snow}, true);
}
