#pragma once

namespace engine {
class Scene;
}

// A stage to look at every template of a turn: three contestants on pedestals, the question
// panel on a maths and then a picture question, the banner, the labels and a thinking bubble.
inline constexpr const char* TurnPreviewSceneName = "TurnPreview";

void BuildTurnPreviewScene(engine::Scene& scene);
