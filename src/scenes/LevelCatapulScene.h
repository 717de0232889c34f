#pragma once

namespace engine {
class Scene;
}

// The scene "LevelCatapul".
void BuildLevelCatapulScene(engine::Scene& scene);
