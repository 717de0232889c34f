#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A preferences file as read: what the store keeps of it, and what was wrong with it.
struct DecodedPreferences {
    nlohmann::json values = nlohmann::json::object(); // integers (in int's range) and texts by key
    std::string fault;                 // set when the file as a whole is not usable; values are then empty
    std::vector<std::string> dropped;  // keys whose values were of another kind, in file order
    std::vector<std::string> repeated; // keys written more than once (the last value is kept)
    bool checksummed = false;          // the file carried a checksum, and it matched
};

// Integers and texts by key, kept in a JSON file that survives restarts. Every change is
// written at once and atomically. A damaged file is reported once, moved aside, and the
// store starts from defaults. Nothing the player had is lost without a copy:
// - keys holding anything but an integer or a text are not the game's: they are dropped with one
//   report, and the file as it was is copied aside before the first save replaces it;
// - a key read as the other kind (a text where an integer is read) reads as the fallback; when a
//   change replaces it with the other kind, that is reported and the file copied aside first;
// - a file that exists but cannot be read (permission), or may not be written (no write
//   permission, a read-only file system), is never overwritten: changes then stay in memory for
//   the run;
// - a key written twice is reported and the file kept aside, the last value used;
// - a symbolic link is followed to a regular file, which is then read and replaced (the link
//   stays); a link to anything else, or to nothing, is refused for the run;
// - every save carries a checksum of its values under ChecksumKey; a file whose checksum does not
//   match is damaged. A file without one (older versions) loads as it is;
// - a save is never larger than MaxFileBytes, so the game can always read back what it wrote.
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
    // A value the game found damaged (a text it cannot read back) and is about to replace: why is
    // reported, and the file as it is kept aside before the next save, as for a value of the wrong kind.
    void KeepAsideBeforeNextSave(std::string_view why);
    // A value of a kept kind that the game still cannot use (a code it does not know): reported
    // with why, and the file as it is kept aside before the next save replaces it.
    void ReportUnusable(std::string_view key, std::string_view why);

    const std::filesystem::path& File() const { return _file; }
    // False when changes are kept in memory only (no file, or one this run may not replace).
    bool Saving() const { return !_file.empty() && !_readOnly; }
    // Sets several texts, in order, as one write: values that belong together (a name and its
    // flag) are never saved apart. The change listener hears of each, in the same order.
    void SetStrings(const std::vector<std::pair<std::string, std::string>>& values);
    // Called after every change with the key and its new value (for the match trace).
    void SetChangeListener(std::function<void(std::string_view key, const nlohmann::json& value)> listener) {
        _listener = std::move(listener);
    }

    // Called after every write that reached the folder (a save, a copy kept aside), so that a
    // store mirroring the folder elsewhere can follow.
    void SetWrittenListener(std::function<void()> listener) { _written = std::move(listener); }
    // Called once a run, the first time a change cannot be saved, with why (for the player).
    void SetSaveFailureListener(std::function<void(const std::string& reason)> listener) {
        _failureListener = std::move(listener);
    }

    // The file's text to values; never recurses into what the file nests, however deep. A value
    // no number type holds (1e400) or a text that is not Unicode (a lone "\ud800") is dropped as a
    // value of another kind is.
    static DecodedPreferences Decode(std::string_view text);
    // Values to the file's text, with their checksum: indented, or compact when that would be
    // larger than MaxFileBytes.
    static std::string Encode(const nlohmann::json& values);
    // Larger files are not preferences the game wrote: they are kept aside unread.
    static constexpr std::uint64_t MaxFileBytes = 16u << 20;
    static constexpr const char* ChecksumKey = "Checksum";

private:
    void Load();
    // The file to read and replace: a link's regular target; false (and _readOnly) when refused.
    bool FollowLink();
    void Save();
    // A change that cannot be saved: one log line and one word to the player a run.
    void SaveFailed(const std::string& reason);
    // Copies the file as it is to a new name; false (and no more saves this run) when it cannot.
    bool KeepFileAside();
    // Before a Set: a value of the other kind under key is reported and its file kept aside.
    void NoteReplacement(std::string_view key, bool integer);

    std::filesystem::path _file;
    Log& _log;
    nlohmann::json _values = nlohmann::json::object();
    std::function<void(std::string_view, const nlohmann::json&)> _listener;
    std::function<void()> _written;
    std::function<void(const std::string&)> _failureListener;
    bool _saveFailureReported = false;
    bool _playerTold = false;
    std::string _readOnlyReason; // why this run does not write the file
    bool _readOnly = false;
    // The file on disk holds values that the next save would lose: copy it aside first.
    bool _copyBeforeSave = false;
};

} // namespace engine
