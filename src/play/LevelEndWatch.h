#pragma once

#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
class Engine;
}

// Tells when a level's outcome has been on show for a moment: a "level_win" or "level_lose" in
// the trace, then the end screen seen active for holdSeconds of game time.
class LevelEndWatch {
public:
    explicit LevelEndWatch(double holdSeconds = 1.0) : _holdSeconds(holdSeconds) {}

    void Feed(const nlohmann::json& record);
    // Checked once per frame, after the frame.
    bool Done(engine::Engine& engine);
    // "win" or "lose" once decided.
    const char* Outcome() const { return _outcome; }

private:
    double _holdSeconds;
    const char* _outcome = nullptr;
    std::optional<double> _shownSince;
};
