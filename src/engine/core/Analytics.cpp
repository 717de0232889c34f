/*
 * Turns each report into an event, appends it to the file when there is one, then keeps it in
 * memory and passes it to the listener. A failed write is logged the first time only and does not
 * stop the later steps.
 */
#include "engine/core/Analytics.h"

#include "engine/core/AtomicFile.h"

#include <chrono>

namespace engine {

void Analytics::GameStarted(std::string_view level) {
    Report("game_started", {{"level", std::string(level)}});
}

void Analytics::GameFinished(bool levelCompleted, float score) {
    Report("game_finished", {{"level_completed", levelCompleted}, {"score", score}});
}

void Analytics::Report(std::string_view name, nlohmann::json values) {
    AnalyticsEvent event{std::string(name), std::move(values)};
    if (!_file.empty()) {
        nlohmann::json line = {{"event", event.name},
                               {"unix_time", std::chrono::duration_cast<std::chrono::seconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count()},
                               {"values", event.values}};
        std::string error;
        // With replace, dump substitutes invalid UTF-8 in a name or value instead of throwing.
        if (AppendLine(_file, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error)) {
            if (_written) {
                _written();
            }
        } else if (!_failureReported) {
            _failureReported = true;
            _log.Warning("Could not record analytics: " + error);
        }
    }
    // At 256 events the oldest 128 go, leaving 129 with the new one.
    if (_events.size() >= MaxKeptEvents) {
        // Two reports a level: a long run would otherwise keep every one of them in memory.
        _events.erase(_events.begin(), _events.begin() + MaxKeptEvents / 2);
    }
    _events.push_back(std::move(event));
    if (_listener) {
        // The reference points into _events and holds only until the next Report, which may move
        // the entries.
        _listener(_events.back());
    }
}

} // namespace engine
