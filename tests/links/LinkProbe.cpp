#include "engine/core/Engine.h"
#include "scenes/GameScenes.h"

// Links the game's libraries and nothing else: what they pull in is what this program needs.
int main() {
    engine::Engine engine(engine::EngineConfig{});
    RegisterGameScenes(engine);
    return engine.Scenes().FindOrNull("LevelGate") != nullptr ? 0 : 1;
}
