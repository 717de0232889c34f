#pragma once

namespace engine {
class Scene;
}

// The opening scene: the title for a moment, then on to the name entry or the next level.
void BuildStartScene(engine::Scene& scene);
