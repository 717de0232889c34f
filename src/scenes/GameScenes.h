#pragma once

namespace engine {
class Engine;
}

// The scene the game opens with.
inline constexpr const char* StartSceneName = "Start";

// Choices made at launch that change how scenes are built.
struct GameSceneOptions {
    bool showDebugLog = false; // the name screen's on-screen log
};

// Registers every scene and object template of the game with the engine.
void RegisterGameScenes(engine::Engine& engine, GameSceneOptions options = {});
