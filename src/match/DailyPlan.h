#pragma once

#include "engine/core/Random.h"
#include "match/DailyDate.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

// Which daily arena the next level scene is, across scene loads: one per run, shared by the
// level scenes' builders and their level managers. While a daily plays the engine's random
// numbers are the day's stream; the run's own stream is kept and given back to the next
// ordinary level, so a daily in between changes nothing of the run's other levels.
class DailyPlan {
public:
    // The next load of scene is date's arena (as are its restarts) until Clear.
    void Request(const DailyDate& date, std::string scene);
    void Clear();
    const std::optional<DailyDate>& Requested() const { return _date; }

    // Called as a level scene starts to build, before anything in it draws a random number:
    // the day when scene is the requested daily (the engine's random then seeded by it), else
    // nothing (the run's own stream back if a daily had taken it).
    std::optional<DailyDate> EnterLevel(engine::Engine& engine, std::string_view scene);

private:
    std::optional<DailyDate> _date;
    std::string _scene;
    std::optional<engine::Random> _runStream;
};
