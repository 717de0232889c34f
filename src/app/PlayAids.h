#pragma once

#include "app/LaunchOptions.h"
#include "play/AutoPlayer.h"
#include "play/LevelEndWatch.h"
#include "play/TraceFeed.h"
#include "play/TranscriptPrinter.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

// What a run asks for to play without a person: the bot in the player's seat, the transcript on
// stdout and the watch that ends the run when a level's outcome is shown.
class PlayAids {
public:
    PlayAids(engine::Engine& engine, const LaunchOptions& options, std::uint64_t seed);

    // Hands the bot, if the run has one, to the engine's input sources.
    void SeatBot();
    // After each frame: follows the trace; true once the run should stop.
    bool AfterFrame();
    // The run's time of the frame that first traced event, for screenshots counted from it; only
    // for the events that screenshot requests name.
    std::optional<double> FirstSeen(const std::string& event) const;

private:
    engine::Engine& _engine;
    std::unique_ptr<AutoPlayer> _bot;
    std::unique_ptr<TraceFeed> _feed;
    std::unique_ptr<TranscriptPrinter> _transcript;
    std::unique_ptr<LevelEndWatch> _levelEnd;
    // Events screenshots wait for, and when each was first traced (run time).
    std::map<std::string, std::optional<double>, std::less<>> _watched;
};
