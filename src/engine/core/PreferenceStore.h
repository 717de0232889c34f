#pragma once

#include "engine/core/Log.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Integers and texts by key, kept in a JSON file that survives restarts. Every change is
// written at once and atomically. A damaged file is reported once, moved aside, and the
// store starts from defaults.
class PreferenceStore {
public:
    // An empty path keeps everything in memory (nothing is written).
    PreferenceStore(std::filesystem::path file, Log& log);

    bool HasKey(std::string_view key) const;
    // The integer under key; fallback when absent or not an integer.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    // The text under key; fallback when absent or not a text.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    const std::filesystem::path& File() const { return _file; }
    // Called after every change with the key and its new value (for the match trace).
    void SetChangeListener(std::function<void(std::string_view key, const nlohmann::json& value)> listener) {
        _listener = std::move(listener);
    }

private:
    void Load();
    void Save();

    std::filesystem::path _file;
    Log& _log;
    nlohmann::json _values = nlohmann::json::object();
    std::function<void(std::string_view, const nlohmann::json&)> _listener;
    bool _saveFailureReported = false;
};

} // namespace engine
