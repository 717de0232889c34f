#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A preferences file as read: what the store keeps of it, and what was wrong with it.
struct DecodedPreferences {
    nlohmann::json values = nlohmann::json::object(); // integers (in int's range) and texts by key
    std::string fault;                // set when the file as a whole is not usable; values are then empty
    std::vector<std::string> dropped; // keys whose values were of another kind, in file order
};

// Integers and texts by key, kept in a JSON file that survives restarts. Every change is
// written at once and atomically. A damaged file is reported once, moved aside, and the
// store starts from defaults. Nothing the player had is lost without a copy:
// - keys holding anything but an integer or a text are not the game's: they are dropped with one
//   report, and the file as it was is copied aside before the first save replaces it;
// - a key read as the other kind (a text where an integer is read) reads as the fallback; when a
//   change replaces it with the other kind, that is reported and the file copied aside first;
// - a file that exists but cannot be read (permission) is never overwritten: changes then stay
//   in memory for the run.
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
    // False when changes are kept in memory only (no file, or one this run may not replace).
    bool Saving() const { return !_file.empty() && !_readOnly; }
    // Called after every change with the key and its new value (for the match trace).
    void SetChangeListener(std::function<void(std::string_view key, const nlohmann::json& value)> listener) {
        _listener = std::move(listener);
    }

    // Called after every write that reached the folder (a save, a copy kept aside), so that a
    // store mirroring the folder elsewhere can follow.
    void SetWrittenListener(std::function<void()> listener) { _written = std::move(listener); }

    // The file's text to values; never recurses into what the file nests, however deep.
    static DecodedPreferences Decode(std::string_view text);
    // Values to the file's text.
    static std::string Encode(const nlohmann::json& values);
    // Larger files are not preferences the game wrote: they are kept aside unread.
    static constexpr std::uint64_t MaxFileBytes = 16u << 20;

private:
    void Load();
    void Save();
    // Copies the file as it is to a new name; false (and no more saves this run) when it cannot.
    bool KeepFileAside();
    // Before a Set: a value of the other kind under key is reported and its file kept aside.
    void NoteReplacement(std::string_view key, bool integer);

    std::filesystem::path _file;
    Log& _log;
    nlohmann::json _values = nlohmann::json::object();
    std::function<void(std::string_view, const nlohmann::json&)> _listener;
    std::function<void()> _written;
    bool _saveFailureReported = false;
    bool _readOnly = false;
    // The file on disk holds values that the next save would lose: copy it aside first.
    bool _copyBeforeSave = false;
};

} // namespace engine
