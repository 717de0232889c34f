#pragma once

#include "engine/core/Colour.h"

namespace engine {
class Scene;
}

// The look of one level's arena: sky, ground, and the colour of its trim.
struct ArenaMood {
    engine::Colour skyTop;
    engine::Colour skyBottom;
    engine::Colour ground;
    engine::Colour trim;
};

// The place a row of trap platforms stands in: ground in front of and behind the row with a pit
// under it (so a sprung trap drops its contestant out of sight), a soft sun and low-poly dressing.
// The row runs along +x from x = 0, rowLength long, platformDepth deep, centred on z = 0.
void BuildArena(engine::Scene& scene, const ArenaMood& mood, float rowLength, float platformDepth);
