#pragma once

#include "scenes/LevelArena.h"

#include <span>
#include <string_view>

namespace engine {
class Engine;
}

// One level: the scene it is loaded as, the object template of the trap under every contestant,
// and the look of its arena. Adding a level is a row here plus its trap's template.
struct LevelDef {
    std::string_view name;
    std::string_view trapTemplate;
    ArenaMood mood;
};

// Every level of the game, in the order of the level manager's cycle.
std::span<const LevelDef> Levels();

// Registers one scene per row, each built by BuildLevelScene from its row.
void RegisterLevelScenes(engine::Engine& engine);
