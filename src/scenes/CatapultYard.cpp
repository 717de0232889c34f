/*
 * Builds the catapult level's surroundings in world coordinates: sun, sand, back wall with towers,
 * and scenery. BuildCatapultYard derives the ground and wall from the row's size, then calls the
 * helpers above it for the repeated pieces. Each helper merges its boxes, cylinders and spheres
 * into one MeshBuilder mesh per colour and hands it to arena_kit::Shape, so a palm costs two
 * objects and not ten. Parts that turn stay separate objects with a Rotate. Heights start from
 * CatapultFootingY, except for the dunes and clouds, which use absolute ones. Colliders are added
 * here to the sand and the wall; the rest is scenery.
 */
#include "scenes/CatapultYard.h"

#include "arena/Rotate.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"
#include "scenes/ArenaKit.h"
#include "scenes/CatapulPlatformTemplate.h"
#include "scenes/MeshBuilder.h"

#include <array>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>

namespace {

using arena_kit::Shade;
using engine::Colour;
using engine::SceneObject;

// The yard reaches this far behind the row (where the flung land, about 17 units back) to the
// wall, and this far to each side of it.
constexpr float YardDepth = 30.0f;
constexpr float YardReach = 30.0f;
// Height of the solid block alone: the merlons add 0.7 on top, and the towers and the wall's
// collider are sized from this value.
constexpr float WallHeight = 3.2f;
constexpr float WallThickness = 1.2f;

const Colour Sandstone{0.94f, 0.72f, 0.50f, 1.0f};
// Cool accents: the contestants wear the warm colours.
const Colour Pennant{0.22f, 0.50f, 0.86f, 1.0f};
const Colour Canvas{0.98f, 0.95f, 0.86f, 1.0f};
const Colour Palm{0.36f, 0.70f, 0.34f, 1.0f};
const Colour Bark{0.62f, 0.44f, 0.28f, 1.0f};
const Colour Cactus{0.40f, 0.66f, 0.40f, 1.0f};
const Colour Hay{0.98f, 0.84f, 0.42f, 1.0f};

// The back wall: one long block with merlons along its top, one mesh.
engine::MeshPtr WallMesh(float length) {
    MeshBuilder wall;
    wall.Add(*engine::MakeBox({length, WallHeight, WallThickness}), {0.0f, WallHeight * 0.5f, 0.0f});
    constexpr float Merlon = 0.9f;
    // Merlons and gaps are equally wide, and the count rounds down so that none overhangs the
    // right end. A length of 10 gives 10 / 1.8, so 5 merlons: the first starts at -5 and the last
    // ends at 3.1. A length under 1.8 gives none.
    const int count = static_cast<int>(length / (2.0f * Merlon));
    for (int i = 0; i < count; ++i) {
        const float x = -length * 0.5f + Merlon * (0.5f + 2.0f * static_cast<float>(i));
        wall.Add(*engine::MakeBox({Merlon, 0.7f, WallThickness}), {x, WallHeight + 0.35f, 0.0f});
    }
    return wall.Build();
}

// A square tower a little taller than the wall, with a flag on a pole that turns in the wind.
void Tower(engine::Scene& scene, SceneObject& parent, glm::vec3 at) {
    SceneObject& tower = scene.CreateObject("Tower", &parent);
    tower.SetLocalPosition(at);
    MeshBuilder body;
    body.Add(*engine::MakeBox({2.6f, WallHeight + 2.0f, 2.6f}), {0.0f, (WallHeight + 2.0f) * 0.5f, 0.0f});
    // Four corner blocks, centred half their height above the tower's top so that they stand on
    // it.
    for (const float x : {-0.9f, 0.9f}) {
        for (const float z : {-0.9f, 0.9f}) {
            body.Add(*engine::MakeBox({0.7f, 0.7f, 0.7f}), {x, WallHeight + 2.35f, z});
        }
    }
    // The pole is centred 1.1 above the roof, half its length, and so runs from 5.2 to 7.4. The
    // pennant at 7.05 must stay within that span.
    body.Add(*engine::MakeCylinder(0.06f, 2.2f, 5), {0.0f, WallHeight + 3.1f, 0.0f});
    arena_kit::Shape(scene, &tower, "TowerBody", body.Build(), Shade(Sandstone, 0.95f), glm::vec3(0.0f));
    // The cloth hangs off the pole, so the vane sweeps round it.
    SceneObject& vane = arena_kit::Shape(
        scene, &tower, "Pennant",
        MeshBuilder().Add(*engine::MakeBox({1.1f, 0.55f, 0.04f}), {0.6f, 0.0f, 0.0f}).Build(), Pennant,
        {0.0f, WallHeight + 3.85f, 0.0f});
    auto& spin = vane.AddComponent<Rotate>();
    spin.speed = 1.0f;
    spin.eulerAngles = {0.0f, 35.0f, 0.0f};
}

// A windmill: a round tower, a cap, and four canvas sails that spin facing the yard.
void Windmill(engine::Scene& scene, SceneObject& parent, glm::vec3 at, float height, float turnsPerMinute) {
    SceneObject& mill = scene.CreateObject("Windmill", &parent);
    mill.SetLocalPosition(at);
    MeshBuilder body;
    // The mill's origin is at its foot, so the cap, centred at the full height, shows as a dome
    // with its lower half inside the tower.
    body.Add(*engine::MakeCylinder(0.9f, height, 8), {0.0f, height * 0.5f, 0.0f});
    body.Add(*engine::MakeSphere(1.0f, 8, 4), {0.0f, height, 0.0f});
    arena_kit::Shape(scene, &mill, "MillBody", body.Build(), Canvas, glm::vec3(0.0f));
    MeshBuilder sails;
    // Turned to lie along z, the hub reaches back to 0.65 from the mill's axis, inside the cap,
    // which joins the sails to the tower.
    sails.Add(*engine::MakeCylinder(0.16f, 0.5f, 6), {0.0f, 0.0f, -0.15f},
              glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    for (int i = 0; i < 4; ++i) {
        // The same turn is applied to offset and rotation, so each arm is the upright one carried
        // round the hub. The spar starts at the centre and ends 2.9 out; a mill lower than about 3
        // would sweep its sails through the sand.
        const glm::quat turn =
            glm::angleAxis(glm::radians(90.0f * static_cast<float>(i)), glm::vec3(0, 0, 1));
        sails.Add(*engine::MakeBox({0.12f, 2.9f, 0.06f}), turn * glm::vec3(0.0f, 1.45f, 0.0f), turn);
        sails.Add(*engine::MakeBox({0.7f, 2.2f, 0.04f}), turn * glm::vec3(0.42f, 1.75f, 0.02f), turn);
    }
    SceneObject& hub = arena_kit::Shape(scene, &mill, "Sails", sails.Build(), Pennant, {0.0f, height, 1.05f});
    auto& spin = hub.AddComponent<Rotate>();
    // The angles below hold one whole turn, so the speed is in turns per second: 12 a minute gives
    // 0.2.
    spin.speed = turnsPerMinute / 60.0f;
    spin.eulerAngles = {0.0f, 0.0f, -360.0f};
}

void PalmTree(engine::Scene& scene, SceneObject& parent, glm::vec3 at, float height, float leanDegrees) {
    MeshBuilder trunk;
    const int segments = 4;
    // The running foot of the next segment; after the loop it is the top of the trunk, where the
    // fronds are attached.
    glm::vec3 p{0.0f};
    const glm::quat lean = glm::angleAxis(glm::radians(leanDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
    for (int i = 0; i < segments; ++i) {
        const float step = height / static_cast<float>(segments);
        // Each segment tilts further than the one below, which curves the trunk: a lean of 9 gives
        // 9, 12.6, 16.2 and 19.8 degrees.
        const glm::quat bend =
            glm::angleAxis(glm::radians(leanDegrees * static_cast<float>(i) * 0.4f), glm::vec3(0, 0, 1));
        const glm::quat r = lean * bend;
        // The radius tapers from 0.17 to 0.11, and would fall below zero with ten segments. The
        // extra 5% of length overlaps the joints so that no gaps open at the bends.
        trunk.Add(*engine::MakeCylinder(0.17f - 0.02f * static_cast<float>(i), step * 1.05f, 6),
                  p + r * glm::vec3(0.0f, step * 0.5f, 0.0f), r);
        p += r * glm::vec3(0.0f, step, 0.0f);
    }
    arena_kit::Shape(scene, &parent, "PalmTrunk", trunk.Build(), Bark, at);
    MeshBuilder fronds;
    for (int i = 0; i < 6; ++i) {
        const glm::quat around =
            glm::angleAxis(glm::radians(60.0f * static_cast<float>(i)), glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::quat droop = glm::angleAxis(glm::radians(-28.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        // The tilt comes first and the turn about the trunk second, so all six fronds have the
        // same slope.
        const glm::quat r = around * droop;
        fronds.Add(*engine::MakeBox({0.45f, 0.05f, 1.8f}), p + r * glm::vec3(0.0f, 0.0f, 0.85f), r);
    }
    arena_kit::Shape(scene, &parent, "PalmFronds", fronds.Build(), Palm, at);
}

void CactusAt(engine::Scene& scene, SceneObject& parent, glm::vec3 at, float height) {
    MeshBuilder cactus;
    // The arms and the bars joining them to the trunk move with the height, but their sizes are
    // fixed. At 1.6 the arms centre on 0.88 and 0.64; below a height of about 0.9 the lower one
    // would dip into the ground.
    cactus.Add(*engine::MakeCapsule(0.28f, height, 8, 2), {0.0f, height * 0.5f, 0.0f});
    cactus.Add(*engine::MakeCapsule(0.17f, 0.9f, 6, 2), {0.45f, height * 0.55f, 0.0f});
    cactus.Add(*engine::MakeCapsule(0.15f, 0.7f, 6, 2), {-0.42f, height * 0.4f, 0.0f});
    cactus.Add(*engine::MakeBox({0.5f, 0.14f, 0.14f}), {0.22f, height * 0.42f, 0.0f});
    cactus.Add(*engine::MakeBox({0.45f, 0.12f, 0.12f}), {-0.2f, height * 0.28f, 0.0f});
    arena_kit::Shape(scene, &parent, "Cactus", cactus.Build(), Cactus, at);
}

} // namespace

// The row runs along x from 0 to rowLength, and the flung fly towards negative z. Of the mood,
// only the ground colour is read; the light is set here.
void BuildCatapultYard(engine::Scene& scene, const ArenaMood& mood, float rowLength, float platformDepth) {
    SceneObject& sunObject = scene.CreateObject("Sun");
    sunObject.SetLocalEulerAngles({-58.0f, -25.0f, 0.0f});
    auto& sun = sunObject.AddComponent<engine::SunLight>();
    // A high desert sun: bright, with warm fill so the shadows stay soft.
    sun.intensity = 0.70f;
    sun.colour = {1.0f, 0.96f, 0.86f, 1.0f};
    sun.ambientSky = {0.66f, 0.70f, 0.80f, 1.0f};
    sun.ambientGround = {0.62f, 0.52f, 0.40f, 1.0f};
    sun.shadowStrength = 0.4f;
    sun.shadowRange = 16.0f;

    SceneObject& yard = scene.CreateObject("Arena");
    const float floor = CatapultFootingY;
    const float midX = rowLength * 0.5f;
    const float width = rowLength + 2.0f * YardReach;
    // The sand ends 14 units before the platforms' front edge. With a platformDepth of 4, front is
    // 16 and depth 46, so the slab is centred on z -7 and runs from 16 back to -30, the wall's
    // line.
    const float front = platformDepth * 0.5f + 14.0f;
    const float depth = front + YardDepth;
    // The sand: one slab whose top is the catapults' footing, solid for whoever lands on it.
    const glm::vec3 sandSize{width, 1.0f, depth};
    SceneObject& sand = arena_kit::Shape(scene, &yard, "Sand", engine::MakeBox(sandSize), mood.ground,
                                         {midX, floor - 0.5f, front - depth * 0.5f});
    sand.AddComponent<engine::BoxCollider>().SetSize(sandSize);
    sand.GetComponent<engine::MeshRenderer>()->castShadows = false;

    const float wallZ = -YardDepth;
    SceneObject& wall =
        arena_kit::Shape(scene, &yard, "Wall", WallMesh(width), Sandstone, {midX, floor, wallZ});
    // The wall's origin is at its foot, so a box of twice the height puts its top level with the
    // block and its lower half under the sand. The merlons are not covered.
    wall.AddComponent<engine::BoxCollider>().SetSize({width, WallHeight * 2.0f, WallThickness});
    for (const float x : {-7.0f, midX, rowLength + 7.0f}) {
        Tower(scene, yard, {x, floor, wallZ + 0.4f});
    }

    SceneObject& dressing = scene.CreateObject("Dressing");
    Windmill(scene, dressing, {-5.0f, floor, -24.0f}, 4.6f, 12.0f);
    Windmill(scene, dressing, {rowLength + 8.0f, floor, -25.0f}, 5.0f, 9.0f);
    // The fourth number is the trunk's height. These places, like those of the cacti and hay, do
    // not follow rowLength, so a longer row needs them checked against the lines of flight.
    const std::array<glm::vec4, 5> palms{{{-4.6f, floor, -6.5f, 4.0f},
                                          {4.6f, floor, -19.0f, 5.2f},
                                          {10.4f, floor, -8.0f, 3.6f},
                                          {16.0f, floor, -5.0f, 4.4f},
                                          {-2.0f, floor, -20.0f, 5.0f}}};
    for (std::size_t i = 0; i < palms.size(); ++i) {
        const glm::vec4& p = palms[i];
        PalmTree(scene, dressing, {p.x, p.y, p.z}, p.w, i % 2 == 0 ? 9.0f : -11.0f);
    }
    for (const glm::vec3& c :
         {glm::vec3{1.5f, floor, -7.0f}, glm::vec3{7.5f, floor, -12.5f}, glm::vec3{13.6f, floor, -18.0f},
          glm::vec3{-4.0f, floor, 3.0f}, glm::vec3{16.2f, floor, 2.6f}}) {
        CactusAt(scene, dressing, c, 1.6f);
    }
    // Hay bales between the catapults' lines of flight: where the flung would hope to land.
    for (int i = 0; i < 4; ++i) {
        const float x = 1.5f + 3.0f * static_cast<float>(i);
        const float z = -13.0f - 1.5f * static_cast<float>(i % 2);
        SceneObject& bale = arena_kit::Shape(scene, &dressing, "Hay", engine::MakeCylinder(0.6f, 0.9f, 8),
                                             Hay, {x, floor + 0.6f, z});
        // The 90 degrees lay the cylinder on its side, which is why its centre is lifted by its
        // radius, 0.6.
        bale.SetLocalEulerAngles({0.0f, 30.0f * static_cast<float>(i), 90.0f});
    }
    // Dunes beyond the wall and a few clouds, unlit so they stay pale and soft.
    MeshBuilder dunes;
    for (int i = 0; i < 5; ++i) {
        const float x = midX - 36.0f + static_cast<float>(i) * 18.0f;
        // Radii alternate between 10 and 14, so the tops reach 4 and 8, above the merlons at 2.7.
        // At sand level the large ones come within about 0.25 of the wall's back face; a bigger
        // radius would push through it.
        dunes.Add(*engine::MakeSphere(10.0f + static_cast<float>(i % 2) * 4.0f, 10, 5), {x, -6.0f, -44.0f});
    }
    arena_kit::Shape(scene, &dressing, "Dunes", dunes.Build(), Shade(mood.ground, 0.92f), glm::vec3(0.0f),
                     true);
    MeshBuilder clouds;
    for (const glm::vec3& c :
         {glm::vec3{-8.0f, 13.0f, -36.0f}, glm::vec3{7.0f, 15.0f, -40.0f}, glm::vec3{20.0f, 12.5f, -34.0f}}) {
        // Three overlapping balls to a cloud, the middle one larger and slightly raised.
        for (int k = 0; k < 3; ++k) {
            const float dx = (static_cast<float>(k) - 1.0f) * 1.8f;
            clouds.Add(*engine::MakeSphere(k == 1 ? 1.7f : 1.25f, 8, 6),
                       c + glm::vec3(dx, k == 1 ? 0.4f : 0.0f, 0.0f));
        }
    }
    arena_kit::Shape(scene, &dressing, "Clouds", clouds.Build(), {1.0f, 1.0f, 1.0f, 1.0f}, glm::vec3(0.0f),
                     true);
}
