#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace engine {
class Engine;
class PreferenceStore;
} // namespace engine

// The size the player last gave the game's window, kept in the save data ("WindowWidth",
// "WindowHeight", in points) so the next launch opens the window at it.
class WindowSizeMemory {
public:
    static constexpr const char* WidthKey = "WindowWidth";
    static constexpr const char* HeightKey = "WindowHeight";
    // A resize is stored once the window has kept its new size this long (not at every step of a drag).
    static constexpr double SettleSeconds = 0.5;

    // The stored size, when both sides are ones a window may have (120 to 4096 points).
    static std::optional<glm::ivec2> Stored(const engine::PreferenceStore& preferences);

    explicit WindowSizeMemory(engine::Engine& engine);
    // After each frame: stores the window's size when the player has changed it and it has
    // settled; a fullscreen window's size is the screen's, not one the player gave it.
    void AfterFrame(bool fullscreen);

private:
    engine::Engine& _engine;
    std::optional<glm::ivec2> _kept;      // the size stored, or the one the window opened at
    std::optional<glm::ivec2> _candidate; // a new size, waiting to settle
    double _candidateSince = 0.0;
};
