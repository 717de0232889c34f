#pragma once

#include <vector>

class Character;
class FlagManager;
class GameManager;
class LevelManager;
struct LevelDef;

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

// Names the end screens' buttons carry, for whoever needs to find them (the autoplay bot).
inline constexpr const char* NextButtonName = "Next";
inline constexpr const char* RetryButtonName = "Retry";
inline constexpr const char* ReplayButtonName = "Replay";
inline constexpr const char* WinPageName = "WinPage";
inline constexpr const char* LosePageName = "LosePage";

// How many play a level and whether it is staged. The game's levels take the defaults; tests of
// the match take fewer opponents, or many, and no stage, so nothing but the match paces the turns.
struct LevelCast {
    int opponents = 4;
    // The gliding camera (which draws each question once it arrives), the question panel, the
    // turn banner and the arena.
    bool staged = true;
};

// What a level was built with; the pointers are valid while its scene is loaded.
struct BuiltLevel {
    GameManager* manager = nullptr;
    LevelManager* levelManager = nullptr;
    FlagManager* flagManager = nullptr;
    // The player first, then the opponents, in turn order.
    std::vector<Character*> challengers;
    engine::SceneObject* winPage = nullptr;
    engine::SceneObject* losePage = nullptr;
};

// Builds a level scene from its row: the referee, the level manager (which starts the scene's
// music by its name), every flag, the gliding camera, the question panel, the banner, the player
// and the opponents each on a copy of the row's trap template in a row, the end screens and the
// arena of the row's mood around them. A missing template is logged and its object left out.
BuiltLevel BuildLevelScene(engine::Scene& scene, const LevelDef& level, const LevelCast& cast = {});
