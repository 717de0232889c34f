#pragma once

namespace engine {
class Scene;
}

// The opening scene: waits a moment, then moves on (for now, until the levels exist: quits).
void BuildStartScene(engine::Scene& scene);
