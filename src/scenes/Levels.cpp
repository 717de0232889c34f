#include "scenes/Levels.h"

#include "engine/core/Engine.h"
#include "scenes/CatapulPlatformTemplate.h"
#include "scenes/CatapultYard.h"
#include "scenes/FrozenLakeArena.h"
#include "scenes/GatePlatformTemplate.h"
#include "scenes/IcePlatformTemplate.h"
#include "scenes/LevelBuilder.h"

#include <array>

namespace {

constexpr std::array<LevelDef, 3> LevelTable{{
    {.name = "LevelGate",
     .kind = "gate",
     .trapTemplate = GatePlatformTemplateName,
     .mood = {.skyTop = {0.42f, 0.72f, 0.98f, 1.0f},
              .skyBottom = {0.84f, 0.94f, 1.0f, 1.0f},
              .ground = {0.62f, 0.85f, 0.48f, 1.0f},
              .trim = {1.0f, 0.62f, 0.30f, 1.0f}}},
    {.name = "LevelIce",
     .kind = "ice",
     .trapTemplate = IcePlatformTemplateName,
     .mood = {.skyTop = {0.50f, 0.68f, 0.88f, 1.0f},
              .skyBottom = {0.92f, 0.95f, 0.98f, 1.0f},
              .ground = {0.90f, 0.94f, 0.98f, 1.0f},
              .trim = {0.62f, 0.84f, 0.96f, 1.0f}},
     .arena = BuildFrozenLake},
    // Further back and wider than the others, so the flight of a flung contestant stays in view.
    {.name = "LevelCatapul",
     .kind = "catapult",
     .trapTemplate = CatapulPlatformTemplateName,
     .mood = {.skyTop = {0.36f, 0.64f, 0.96f, 1.0f},
              .skyBottom = {1.0f, 0.90f, 0.70f, 1.0f},
              .ground = {0.96f, 0.84f, 0.60f, 1.0f},
              .trim = {0.90f, 0.45f, 0.30f, 1.0f}},
     .arena = BuildCatapultYard,
     .camera = {.offset = {0.0f, 7.0f, 13.5f},
                .pitchDegrees = -29.0f,
                .fieldOfViewDegrees = 54.0f,
                // 15.2 m back against the others' 9.4 m: plates as large on screen as theirs.
                .labelScale = 1.55f,
                // A plate is about 0.66 m high there.
                .labelStaggerY = 0.8f}},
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
