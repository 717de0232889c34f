#pragma once

namespace engine {
class Engine;
}

// The scene the game opens with.
inline constexpr const char* StartSceneName = "Start";

// Registers every scene and object template of the game with the engine.
void RegisterGameScenes(engine::Engine& engine);
