/*
 * Sets up the helpers the options ask for and passes them the trace after each frame. The
 * constructor decides which exist, and a null pointer means that helper is off. AfterFrame takes
 * the new records from the feed, notes when watched events first appear, and passes each record on
 * to the transcript and the level-end watch. FirstSeen then answers from those notes.
 */
#include "app/PlayAids.h"

#include "engine/core/Engine.h"

#include <cstdio>

PlayAids::PlayAids(engine::Engine& engine, const LaunchOptions& options, std::uint64_t seed)
    : _engine(engine) {
    if (options.autoplay) {
        AutoPlayer::Settings settings;
        settings.rightProbability = *options.autoplay;
        settings.continueAfterLevel = !options.untilLevelEnd;
        // Its own random numbers: the bot must not shift the game's draws.
        _bot = std::make_unique<AutoPlayer>(settings, seed ^ 0x9e3779b97f4a7c15ull);
    }
    for (const ScreenshotRequest& shot : options.screenshots) {
        if (!shot.afterEvent.empty()) {
            // Several shots may name the same event; emplace keeps a single entry, empty until the
            // event is traced.
            _watched.emplace(shot.afterEvent, std::nullopt);
        }
    }
    // Without a consumer there is no feed, and AfterFrame returns at once.
    if (options.transcript || options.untilLevelEnd || !_watched.empty()) {
        _feed = std::make_unique<TraceFeed>(engine.GetTrace());
    }
    if (options.transcript) {
        _transcript = std::make_unique<TranscriptPrinter>(engine.GetResources(), stdout);
    }
    if (options.untilLevelEnd) {
        _levelEnd = std::make_unique<LevelEndWatch>();
    }
}

void PlayAids::SeatBot() {
    // The bot is moved out, so a second call does nothing.
    if (_bot) {
        _engine.AddInputSource(std::move(_bot));
    }
}

bool PlayAids::AfterFrame() {
    if (!_feed) {
        return false;
    }
    for (const nlohmann::json& record : _feed->Take()) {
        // A record without an event yields "", which is never a key because empty names are
        // skipped above. Only the first sighting sets the time.
        if (auto watched = _watched.find(record.value("event", ""));
            watched != _watched.end() && !watched->second) {
            watched->second = _engine.Time().runTime;
        }
        if (_transcript) {
            _transcript->Feed(record);
        }
        if (_levelEnd) {
            _levelEnd->Feed(record);
        }
    }
    if (_levelEnd && _levelEnd->Done(_engine)) {
        _engine.GetLog().Info(std::string("Level over (") + _levelEnd->Outcome() +
                              "): quitting as --until asked");
        return true;
    }
    return false;
}

std::optional<double> PlayAids::FirstSeen(const std::string& event) const {
    const auto watched = _watched.find(event);
    return watched == _watched.end() ? std::nullopt : watched->second;
}
