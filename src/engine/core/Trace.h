#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The match trace: one JSON object per line with "t" (game seconds since launch), "frame",
// "scene", "event" and the event's own fields. Off unless a file is opened, a line sink is set or
// capture is on.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // False with a reason when the file cannot be created.
    bool Open(const std::filesystem::path& file, std::string& error);
    // Closes the file; false with the reason if any record could not be written, this close included.
    bool Close(std::string& error);
    // The first write that failed, with its reason; empty while every record has reached the file.
    const std::string& WriteError() const { return _writeError; }
    // Hands every record's line to sink as well (a browser page's console); an empty one stops.
    void SetLineSink(std::function<void(std::string_view line)> sink) { _sink = std::move(sink); }
    // Keeps every record in memory as well, for tests.
    void SetCapture(bool capture) { _capture = capture; }
    // Fills "t", "frame" and "scene" of a new record.
    void SetStamp(std::function<void(nlohmann::json&)> stamp) { _stamp = std::move(stamp); }

    bool Enabled() const { return _file != nullptr || _sink || _capture; }
    void Write(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

    const std::vector<nlohmann::json>& Captured() const { return _captured; }
    // Captured records of one event, in order.
    std::vector<nlohmann::json> Events(std::string_view event) const;

private:
    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    std::string _writeError;
    bool _capture = false;
    std::function<void(nlohmann::json&)> _stamp;
    std::function<void(std::string_view)> _sink;
    std::vector<nlohmann::json> _captured;
};

} // namespace engine
