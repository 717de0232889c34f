#pragma once

#include "scenes/LevelArena.h"

namespace engine {
class Scene;
}

// The ice level's place: a frozen lake under a winter sky with a channel of open water along the
// row, where the contestants stand on their floes; snow on the ice, pines and snowy hills on the
// shore. What falls in sinks out of sight onto the lake's bottom. Same layout as BuildArena.
void BuildFrozenLake(engine::Scene& scene, const ArenaMood& mood, float rowLength, float platformDepth);
