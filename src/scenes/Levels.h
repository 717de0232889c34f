#pragma once

#include "scenes/LevelArena.h"

#include <glm/vec3.hpp>
#include <span>
#include <string_view>

namespace engine {
class Engine;
class Scene;
} // namespace engine

// Dresses the place a level's row of traps stands in (see BuildArena for the layout).
using ArenaBuilder = void (*)(engine::Scene& scene, const ArenaMood& mood, float rowLength,
                              float platformDepth);

// Where the camera looks at the challenger from: its offset from the contestant's spot (the glide
// keeps y and z), its pitch and its vertical field of view.
struct LevelCamera {
    glm::vec3 offset{0.0f, 4.2f, 8.4f};
    float pitchDegrees = -30.0f;
    float fieldOfViewDegrees = 50.0f;
    // How much larger name plates and bubbles are drawn than their true size, for a camera set
    // further back than the usual 9.4 m.
    float labelScale = 1.0f;
    // Metres every other contestant's plate stands higher than its neighbours' (from the second
    // on): plates drawn that large are wider than the gap between contestants, so a long name
    // would run into its neighbour's on the same line.
    float labelStaggerY = 0.0f;
};

// One level: the scene it is loaded as, the object template of the trap under every contestant,
// the look of its arena, what the arena is made of and how the camera frames a turn. Adding a
// level is a row here plus its trap's template (and its arena's builder, when the meadow will not
// do).
struct LevelDef {
    std::string_view name;
    // The level's short name in file names and in what scripts print ("gate"); --list-levels shows
    // it. Every row of the game has one (test levels need none).
    std::string_view kind{};
    std::string_view trapTemplate;
    ArenaMood mood;
    ArenaBuilder arena = BuildArena;
    LevelCamera camera{};
};

// Every level of the game, in the order of the level manager's cycle.
std::span<const LevelDef> Levels();

// Registers one scene per row, each built by BuildLevelScene from its row.
void RegisterLevelScenes(engine::Engine& engine);
