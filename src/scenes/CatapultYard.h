#pragma once

#include "scenes/LevelArena.h"

namespace engine {
class Scene;
}

// The catapult level's arena: a sunny desert fort yard whose sand lies at the catapults' footing,
// open for some 20 units behind the row so a flung contestant lands in it, walled at the back,
// with windmills and weather vanes that turn. The row's layout is BuildArena's.
void BuildCatapultYard(engine::Scene& scene, const ArenaMood& mood, float rowLength, float platformDepth);
