#include "scenes/LevelArena.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"
#include "scenes/ArenaKit.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using arena_kit::Block;
using arena_kit::Shade;
using arena_kit::Shape;
using engine::Colour;
using engine::SceneObject;

constexpr float PitDepth = 7.0f;
constexpr float GroundReach = 40.0f; // how far the ground runs past the row on every side

// Both parts scale with height, so one number sizes the whole tree. The trunk is 0.5 * height tall
// and centred at half of that, which puts its foot at the tree's own origin: for height 4 it is 2
// tall, centred at y = 1.
void Tree(engine::Scene& scene, SceneObject& parent, glm::vec3 at, float height, Colour leaves) {
    SceneObject& tree = scene.CreateObject("Tree", &parent);
    tree.SetLocalPosition(at);
    Shape(scene, &tree, "Trunk", engine::MakeCylinder(0.14f * height, 0.5f * height, 6),
          {0.55f, 0.38f, 0.26f, 1.0f}, {0.0f, 0.25f * height, 0.0f});
    Shape(scene, &tree, "Crown", engine::MakeSphere(0.36f * height, 7, 5), leaves,
          {0.0f, 0.72f * height, 0.0f});
}

} // namespace

void BuildArena(engine::Scene& scene, const ArenaMood& mood, float rowLength, float platformDepth) {
    SceneObject& sunObject = scene.CreateObject("Sun");
    sunObject.SetLocalEulerAngles({-50.0f, -30.0f, 0.0f});
    auto& sun = sunObject.AddComponent<engine::SunLight>();
    // Soft and bright: light shadows, a sky-coloured fill.
    sun.intensity = 0.62f;
    sun.ambientSky = {0.68f, 0.72f, 0.80f, 1.0f};
    sun.ambientGround = {0.52f, 0.50f, 0.46f, 1.0f};
    sun.shadowStrength = 0.45f;

    SceneObject& arena = scene.CreateObject("Arena");
    const float halfDepth = platformDepth * 0.5f;
    const float left = -platformDepth;
    const float right = rowLength + platformDepth;
    const float midX = (left + right) * 0.5f;
    const float width = right - left + 2.0f * GroundReach;
    // Ground blocks whose top is y = 0 and whose inner faces are the pit's walls.
    const Colour wall = Shade(mood.ground, 0.72f);
    Block(scene, arena, "GroundFront", {midX, -PitDepth * 0.5f, halfDepth + GroundReach * 0.5f},
          {width, PitDepth, GroundReach}, mood.ground);
    Block(scene, arena, "GroundBack", {midX, -PitDepth * 0.5f, -halfDepth - GroundReach * 0.5f},
          {width, PitDepth, GroundReach}, mood.ground);
    Block(scene, arena, "GroundLeft", {left - GroundReach * 0.5f, -PitDepth * 0.5f, 0.0f},
          {GroundReach, PitDepth, platformDepth}, mood.ground);
    Block(scene, arena, "GroundRight", {right + GroundReach * 0.5f, -PitDepth * 0.5f, 0.0f},
          {GroundReach, PitDepth, platformDepth}, mood.ground);
    Block(scene, arena, "PitFloor", {midX, -PitDepth - 0.25f, 0.0f}, {right - left, 0.5f, platformDepth},
          Shade(wall, 0.18f));
    // The pit's long walls darken with depth, band by band, so an open trapdoor shows a drop into
    // the dark rather than a green floor (the ground blocks' faces, lit as their tops are).
    // Drawn only: the blocks behind them are what bodies hit.
    // Half-metre bands near the top, where an open trapdoor shows the wall; the rest in the dark.
    constexpr int Bands = 8;
    constexpr float BandHeight = 0.5f;
    for (int band = 0; band < Bands; ++band) {
        const bool last = band == Bands - 1;
        const float top = -BandHeight * static_cast<float>(band);
        const float height = last ? PitDepth + top : BandHeight;
        const float shade = 0.42f * std::pow(0.72f, static_cast<float>(band));
        for (const float side : {1.0f, -1.0f}) {
            Shape(scene, &arena, "PitShade", engine::MakeBox({right - left, height, 0.02f}),
                  Shade(wall, shade), {midX, top - height * 0.5f, side * (halfDepth - 0.011f)});
        }
    }
    // A lip along both edges of the pit, in the level's trim colour.
    for (const float z : {halfDepth + 0.15f, -halfDepth - 0.15f}) {
        Shape(scene, &arena, "PitEdge", engine::MakeBox({right - left, 0.12f, 0.3f}), mood.trim,
              {midX, 0.06f, z});
    }

    SceneObject& dressing = scene.CreateObject("Dressing");
    const std::array<glm::vec4, 8> trees = {{{-4.5f, 0.0f, -9.0f, 3.2f},
                                             {1.5f, 0.0f, -14.0f, 4.0f},
                                             {7.5f, 0.0f, -10.5f, 2.8f},
                                             {11.0f, 0.0f, -16.0f, 4.4f},
                                             {16.5f, 0.0f, -9.0f, 3.0f},
                                             {-4.0f, 0.0f, 3.0f, 2.2f},
                                             {16.5f, 0.0f, 2.5f, 2.4f},
                                             {4.5f, 0.0f, -20.0f, 5.0f}}};
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const glm::vec4& t = trees[i];
        const Colour leaves = i % 2 == 0 ? Shade(mood.ground, 0.8f) : Shade(mood.ground, 0.95f);
        Tree(scene, dressing, {t.x, t.y, t.z}, t.w, leaves);
    }
    const std::array<glm::vec4, 5> rocks = {{{-1.8f, 0.1f, 2.6f, 0.45f},
                                             {4.4f, 0.1f, -3.4f, 0.35f},
                                             {9.4f, 0.1f, 2.9f, 0.5f},
                                             {13.8f, 0.1f, -3.0f, 0.4f},
                                             {-2.6f, 0.1f, -5.2f, 0.6f}}};
    for (const glm::vec4& r : rocks) {
        Shape(scene, &dressing, "Rock", engine::MakeSphere(r.w, 6, 4), {0.74f, 0.72f, 0.70f, 1.0f},
              {r.x, r.y, r.z});
    }
    // Hills on the horizon and a few clouds, unlit so they stay pale and soft.
    for (int i = 0; i < 5; ++i) {
        const float x = -20.0f + static_cast<float>(i) * 14.0f;
        Shape(scene, &dressing, "Hill", engine::MakeSphere(9.0f + static_cast<float>(i % 2) * 3.0f, 10, 6),
              Shade(mood.ground, 0.85f), {x, -4.0f, -38.0f});
    }
    const std::array<glm::vec3, 4> clouds = {
        {{-6.0f, 11.0f, -30.0f}, {6.0f, 13.0f, -34.0f}, {17.0f, 10.5f, -28.0f}, {26.0f, 12.5f, -36.0f}}};
    for (const glm::vec3& c : clouds) {
        SceneObject& cloud = scene.CreateObject("Cloud", &dressing);
        cloud.SetLocalPosition(c);
        for (int k = 0; k < 3; ++k) {
            const float dx = (static_cast<float>(k) - 1.0f) * 1.7f;
            Shape(scene, &cloud, "Puff", engine::MakeSphere(k == 1 ? 1.6f : 1.2f, 8, 6),
                  {1.0f, 1.0f, 1.0f, 1.0f}, {dx, k == 1 ? 0.4f : 0.0f, 0.0f}, true);
        }
    }
}
