#pragma once

namespace engine {
class Scene;
}

// The scene "LevelGate".
void BuildLevelGateScene(engine::Scene& scene);
