#pragma once

#include <string_view>

namespace engine {
class Scene;
}

// Names the end screens' buttons carry, for whoever needs to find them (the autoplay bot).
inline constexpr const char* NextButtonName = "Next";
inline constexpr const char* RetryButtonName = "Retry";
inline constexpr const char* WinPageName = "WinPage";
inline constexpr const char* LosePageName = "LosePage";

// Builds a level scene: the referee, the level manager (which starts the scene's music by its
// name), the flags, the player and four opponents on trap platforms in a row, the gliding camera,
// the question panel, the banner, the end screens and the arena around them. The three level
// scenes share it until each has a trap of its own; sceneName picks the sky's mood.
void BuildLevelScene(engine::Scene& scene, std::string_view sceneName);
