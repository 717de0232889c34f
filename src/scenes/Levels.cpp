#include "scenes/Levels.h"

#include "engine/core/Engine.h"
#include "scenes/FrozenLakeArena.h"
#include "scenes/GatePlatformTemplate.h"
#include "scenes/IcePlatformTemplate.h"
#include "scenes/LevelBuilder.h"

#include <array>

namespace {

// The catapult level stands on gates until its own trap exists.
constexpr std::array<LevelDef, 3> LevelTable{{
    {.name = "LevelGate",
     .trapTemplate = GatePlatformTemplateName,
     .mood = {.skyTop = {0.42f, 0.72f, 0.98f, 1.0f},
              .skyBottom = {0.84f, 0.94f, 1.0f, 1.0f},
              .ground = {0.62f, 0.85f, 0.48f, 1.0f},
              .trim = {1.0f, 0.62f, 0.30f, 1.0f}}},
    {.name = "LevelIce",
     .trapTemplate = IcePlatformTemplateName,
     .mood = {.skyTop = {0.50f, 0.68f, 0.88f, 1.0f},
              .skyBottom = {0.92f, 0.95f, 0.98f, 1.0f},
              .ground = {0.90f, 0.94f, 0.98f, 1.0f},
              .trim = {0.62f, 0.84f, 0.96f, 1.0f}},
     .arena = BuildFrozenLake},
    {.name = "LevelCatapul",
     .trapTemplate = GatePlatformTemplateName,
     .mood = {.skyTop = {0.98f, 0.66f, 0.45f, 1.0f},
              .skyBottom = {1.0f, 0.90f, 0.72f, 1.0f},
              .ground = {0.93f, 0.82f, 0.58f, 1.0f},
              .trim = {0.90f, 0.45f, 0.30f, 1.0f}}},
}};

} // namespace

std::span<const LevelDef> Levels() {
    return LevelTable;
}

void RegisterLevelScenes(engine::Engine& engine) {
    for (const LevelDef& level : LevelTable) {
        // The row lives for the whole run, so the builder may keep a reference to it.
        engine.Scenes().Register(std::string(level.name),
                                 [&level](engine::Scene& scene) { BuildLevelScene(scene, level); });
    }
}
