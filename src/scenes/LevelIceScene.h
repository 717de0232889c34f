#pragma once

namespace engine {
class Scene;
}

// The scene "LevelIce".
void BuildLevelIceScene(engine::Scene& scene);
