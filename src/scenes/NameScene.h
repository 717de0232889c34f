#pragma once

namespace engine {
class Scene;
}

// The scene "Name".
void BuildNameScene(engine::Scene& scene);
