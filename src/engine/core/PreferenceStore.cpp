#include "engine/core/PreferenceStore.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/RegularFile.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

using Json = nlohmann::json;

bool IsKeptValue(const Json& value) {
    if (value.is_string()) {
        return true;
    }
    if (!value.is_number_integer()) {
        return false;
    }
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

std::string KeyList(const std::vector<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys) {
        list += (list.empty() ? "\"" : ", \"") + key + "\"";
    }
    return list;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log) : _file(std::move(file)), _log(log) {
    Load();
}

DecodedPreferences PreferenceStore::Decode(std::string_view text) {
    DecodedPreferences result;
    // The JSON reader takes a NUL for the end of the text; what follows would be lost unseen.
    if (text.find('\0') != std::string_view::npos) {
        result.fault = "it holds a NUL byte";
        return result;
    }
    std::string key;
    auto drop = [&result](const std::string& name) {
        if (std::find(result.dropped.begin(), result.dropped.end(), name) == result.dropped.end()) {
            result.dropped.push_back(name);
        }
    };
    // Depth 0 is the file's own object and 1 its values: nothing nested deeper is ever built.
    auto filter = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key) {
            key = parsed.get<std::string>();
            return true;
        }
        if (depth >= 1 &&
            (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)) {
            if (depth == 1) {
                drop(key);
            }
            return false;
        }
        if (depth == 1 && event == Json::parse_event_t::value && !IsKeptValue(parsed)) {
            drop(key);
            return false;
        }
        return true;
    };
    Json parsed = Json::parse(text.begin(), text.end(), filter, false);
    if (parsed.is_discarded()) {
        result.fault = "it is not valid JSON";
        return result;
    }
    if (!parsed.is_object()) {
        result.fault = "it does not hold an object of keys";
        return result;
    }
    // Refused values leave a placeholder under their key.
    for (auto it = parsed.begin(); it != parsed.end();) {
        it = it->is_discarded() ? parsed.erase(it) : std::next(it);
    }
    result.values = std::move(parsed);
    return result;
}

std::string PreferenceStore::Encode(const nlohmann::json& values) {
    return values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void PreferenceStore::Load() {
    if (_file.empty()) {
        return;
    }
    const FileRead read = ReadRegularFile(_file, MaxFileBytes);
    const std::string name = "Preferences file " + _file.string();
    std::string error;
    switch (read.status) {
    case FileRead::Status::Missing:
        return;
    case FileRead::Status::Unreadable:
        // Not damaged, and maybe precious: replacing it could lose what it holds.
        _readOnly = true;
        _log.Error(name + " cannot be read (" + read.error +
                   "); starting with defaults, and this run will not overwrite it");
        return;
    case FileRead::Status::NotRegular:
        // Nothing to keep: the first save puts a real file in its place.
        _log.Error(name + " is " + read.error + "; starting with defaults");
        return;
    case FileRead::Status::TooLarge:
        if (const auto aside = MoveAside(_file, "damaged", error); !aside.empty()) {
            _log.Error(name + " is damaged (" + read.error + "); kept it as " + aside.string() +
                       " and started with defaults");
        } else {
            _readOnly = true;
            _log.Error(name + " is damaged (" + read.error + ") and could not be moved aside (" + error +
                       "); starting with defaults, and this run will not overwrite it");
        }
        return;
    case FileRead::Status::Ok:
        break;
    }
    DecodedPreferences decoded = Decode(read.bytes);
    if (!decoded.fault.empty()) {
        // Kept for inspection under a name no later failure overwrites.
        const auto aside = WriteCopyAside(_file, "damaged", read.bytes, error);
        if (aside.empty()) {
            _readOnly = true;
            _log.Error(name + " is damaged (" + decoded.fault + ") and could not be kept aside (" + error +
                       "); starting with defaults, and this run will not overwrite it");
            return;
        }
        // The copy holds it now; should the removal fail, the next save replaces it anyway.
        std::error_code ec;
        std::filesystem::remove(_file, ec);
        _log.Error(name + " is damaged (" + decoded.fault + "); kept it as " + aside.string() +
                   " and started with defaults");
        return;
    }
    _values = std::move(decoded.values);
    if (decoded.dropped.empty()) {
        return;
    }
    // The next save would lose those values for good: the file as it is gets copied first.
    _copyBeforeSave = true;
    _log.Error(name + ": the values of " + KeyList(decoded.dropped) +
               " are neither whole numbers nor texts, so the game does not use them; the file as it is will "
               "be kept aside before it is next saved");
}

void PreferenceStore::NoteReplacement(std::string_view key, bool integer) {
    auto it = _values.find(key);
    if (it == _values.end() || it->is_number_integer() == integer) {
        return;
    }
    // A value of the other kind is about to go: it may be the player's, written by hand or by
    // another version, so the file that holds it is kept first.
    _copyBeforeSave = true;
    _log.Error("Preferences: \"" + std::string(key) + "\" held " +
               it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 40) + ", not " +
               (integer ? "a whole number" : "a text") +
               "; the file as it was is kept aside before it is replaced");
}

bool PreferenceStore::KeepFileAside() {
    const FileRead current = ReadRegularFile(_file, MaxFileBytes);
    std::string error = current.error;
    std::filesystem::path aside;
    if (current.Ok()) {
        aside = WriteCopyAside(_file, "damaged", current.bytes, error);
    } else if (current.status == FileRead::Status::Missing) {
        _copyBeforeSave = false; // nothing left to keep
        return true;
    }
    if (aside.empty()) {
        _readOnly = true;
        _log.Error("Preferences file " + _file.string() + " could not be kept aside (" + error +
                   "); this run will not overwrite it");
        return false;
    }
    _copyBeforeSave = false;
    _log.Info("Kept preferences file " + _file.string() + " as it was in " + aside.string());
    return true;
}

void PreferenceStore::Save() {
    if (!Saving()) {
        return;
    }
    std::string error;
    if (_copyBeforeSave && !KeepFileAside()) {
        return;
    }
    if (WriteFileAtomically(_file, Encode(_values), error)) {
        _saveFailureReported = false;
        if (_written) {
            _written();
        }
    } else if (!_saveFailureReported) {
        // One report per run of failures; the values stay in memory and the next change retries.
        _saveFailureReported = true;
        _log.Error("Could not save preferences: " + error);
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return fallback;
    }
    if (!it->is_number_integer()) {
        return fallback;
    }
    return static_cast<int>(it->get<std::int64_t>());
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    NoteReplacement(key, true);
    _values[std::string(key)] = value;
    Save();
    if (_listener) {
        _listener(key, nlohmann::json(value));
    }
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::string(fallback);
    }
    if (!it->is_string()) {
        return std::string(fallback);
    }
    return it->get<std::string>();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    NoteReplacement(key, false);
    _values[std::string(key)] = std::string(value);
    Save();
    if (_listener) {
        _listener(key, nlohmann::json(std::string(value)));
    }
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (_values.erase(std::string(key)) > 0) {
        Save();
    }
}

} // namespace engine
