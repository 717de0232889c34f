#pragma once

struct LevelDef;

namespace engine {
class Scene;
}

// Names the end screens' buttons carry, for whoever needs to find them (the autoplay bot).
inline constexpr const char* NextButtonName = "Next";
inline constexpr const char* RetryButtonName = "Retry";
inline constexpr const char* WinPageName = "WinPage";
inline constexpr const char* LosePageName = "LosePage";

// Builds a level scene from its row: the referee, the level manager (which starts the scene's
// music by its name), the flags, the gliding camera, the question panel, the banner, the player
// and four opponents each on a copy of the row's trap template in a row, the end screens and the
// arena of the row's mood around them. A missing template is logged and its object left out.
void BuildLevelScene(engine::Scene& scene, const LevelDef& level);
