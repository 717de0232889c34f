#pragma once

#include "engine/core/Log.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    std::string name;
    nlohmann::json values;
};

// Game-started and game-finished reports, appended as JSON lines to a file beside the save data
// and kept in memory for tests. A file that cannot be written is reported once; play goes on.
class Analytics {
public:
    // An empty path keeps events in memory only.
    Analytics(std::filesystem::path file, Log& log) : _file(std::move(file)), _log(log) {}

    void GameStarted(std::string_view level);
    void GameFinished(bool levelCompleted, float score);
    void Report(std::string_view name, nlohmann::json values);

    // The events reported lately, oldest first (at most MaxKeptEvents; the file has them all).
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    static constexpr std::size_t MaxKeptEvents = 256;
    const std::filesystem::path& File() const { return _file; }
    // Called after every report (for the match trace).
    void SetListener(std::function<void(const AnalyticsEvent&)> listener) { _listener = std::move(listener); }
    // Called after every record that reached the file, so that a store mirroring the folder
    // elsewhere can follow.
    void SetWrittenListener(std::function<void()> listener) { _written = std::move(listener); }

private:
    std::filesystem::path _file;
    Log& _log;
    std::vector<AnalyticsEvent> _events;
    std::function<void(const AnalyticsEvent&)> _listener;
    std::function<void()> _written;
    bool _failureReported = false;
};

} // namespace engine
