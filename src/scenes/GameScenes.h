#pragma once

#include "match/DailyDate.h"

#include <optional>
#include <string>

namespace engine {
class Engine;
}

// The scene the game opens with.
inline constexpr const char* StartSceneName = "Start";

// Choices made at launch that change how scenes are built.
struct GameSceneOptions {
    bool showDebugLog = false; // the name screen's on-screen log
    // The run opens on this day's arena (--daily).
    std::optional<DailyDate> daily;
};

// Registers every scene and object template of the game with the engine. With options.daily,
// returns the scene that is that day's arena (load it to play the day), else StartSceneName.
std::string RegisterGameScenes(engine::Engine& engine, GameSceneOptions options = {});
