#include "engine/core/PreferenceStore.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Crc32.h"
#include "engine/core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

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

std::string Dump(const Json& values) {
    return values.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ChecksumOf(const Json& values) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", Crc32(Dump(values)));
    return std::string("crc32:") + text;
}

// Whether the reader takes a string or number token on its own. Only tokens that could be refused
// are parsed again: numbers long enough to overflow or with an exponent, strings with \u escapes.
bool ReadableScalar(std::string_view token) {
    const bool suspect = token.front() == '"'
                             ? token.find("\\u") != std::string_view::npos
                             : token.size() > 15 || token.find_first_of("eE") != std::string_view::npos;
    return !suspect || !Json::parse(token.begin(), token.end(), nullptr, false).is_discarded();
}

// A copy of the text in which every value that the reader would refuse on its own though the
// file's shape is sound - a number beyond any number type (1e400, 400 digits), a text that is not
// Unicode (a lone "\ud800") - reads null, so the filter drops the key that holds it as it drops
// any value of another kind, rather than the reader failing the whole file. The shape itself is
// still the reader's to judge. Keys of the top object are left as they are (a key is no value to
// drop); nested ones become "" (their value is dropped whole anyway).
std::string WithUnreadableValuesAsNull(std::string_view text) {
    std::string out;
    std::size_t copied = 0;
    std::vector<char> containers;
    bool expectKey = false;
    const auto replace = [&](std::size_t from, std::size_t to, std::string_view with) {
        out.append(text.substr(copied, from - copied));
        out.append(with);
        copied = to;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') {
                end += text[end] == '\\' ? 2 : 1;
            }
            if (end >= text.size()) {
                break; // cut short: the reader says so
            }
            const bool key = expectKey && !containers.empty() && containers.back() == '{';
            if (!containers.empty() && !ReadableScalar(text.substr(i, end + 1 - i)) &&
                (!key || containers.size() > 1)) {
                replace(i, end + 1, key ? "\"\"" : "null");
            }
            expectKey = false;
            i = end;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() &&
                   std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos) {
                ++end;
            }
            if (!containers.empty() && !ReadableScalar(text.substr(i, end - i))) {
                replace(i, end, "null");
            }
            i = end - 1;
        } else if (c == '{' || c == '[') {
            containers.push_back(c);
            expectKey = c == '{';
        } else if ((c == '}' || c == ']') && !containers.empty()) {
            containers.pop_back();
        } else if (c == ',') {
            expectKey = !containers.empty() && containers.back() == '{';
        } else if (c == ':') {
            expectKey = false;
        }
    }
    if (copied == 0) {
        return std::string(text);
    }
    out.append(text.substr(copied));
    return out;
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

DecodedPreferences PreferenceStore::Decode(std::string_view original) {
    DecodedPreferences result;
    // The JSON reader takes a NUL for the end of the text; what follows would be lost unseen.
    if (original.find('\0') != std::string_view::npos) {
        result.fault = "it holds a NUL byte";
        return result;
    }
    const std::string text = WithUnreadableValuesAsNull(original);
    std::string key;
    std::set<std::string, std::less<>> seen;
    auto drop = [&result](const std::string& name) {
        if (std::find(result.dropped.begin(), result.dropped.end(), name) == result.dropped.end()) {
            result.dropped.push_back(name);
        }
    };
    // Depth 0 is the file's own object and 1 its values: nothing nested deeper is ever built.
    auto filter = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key) {
            key = parsed.get<std::string>();
            if (!seen.insert(key).second &&
                std::find(result.repeated.begin(), result.repeated.end(), key) == result.repeated.end()) {
                result.repeated.push_back(key);
            }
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
        result.dropped.clear();
        result.repeated.clear();
        return result;
    }
    if (!parsed.is_object()) {
        result.fault = "it does not hold an object of keys";
        result.dropped.clear();
        result.repeated.clear();
        return result;
    }
    // Refused values leave a placeholder under their key.
    for (auto it = parsed.begin(); it != parsed.end();) {
        it = it->is_discarded() ? parsed.erase(it) : std::next(it);
    }
    if (const auto checksum = parsed.find(ChecksumKey); checksum != parsed.end()) {
        const Json stored = *checksum;
        parsed.erase(checksum);
        if (!stored.is_string() || stored.get<std::string>() != ChecksumOf(parsed)) {
            result.fault = "its checksum does not match its values";
            result.dropped.clear();
            result.repeated.clear();
            return result;
        }
        result.checksummed = true;
    } else if (std::any_of(parsed.begin(), parsed.end(), [](const Json& value) {
                   return value.is_string() && value.get_ref<const std::string&>().starts_with("crc32:");
               })) {
        // A checksum under another key: its own key was damaged, so its values cannot be trusted.
        result.fault = "its checksum is under a damaged key";
        result.dropped.clear();
        result.repeated.clear();
        return result;
    }
    result.values = std::move(parsed);
    return result;
}

std::string PreferenceStore::Encode(const nlohmann::json& values) {
    Json file = values;
    file[ChecksumKey] = ChecksumOf(values);
    std::string text = file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (text.size() > MaxFileBytes) {
        // Indenting may make a large save too large to read back; compact it may still fit.
        text = Dump(file) + "\n";
    }
    return text;
}

bool PreferenceStore::FollowLink() {
    struct stat info {};
    if (::lstat(_file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return true;
    }
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(_file, ec);
    std::string refusal;
    if (ec) {
        refusal = "a symbolic link to nothing (" + ec.message() + ")";
    } else if (!std::filesystem::is_regular_file(target, ec)) {
        refusal = "a symbolic link to " + target.string() + ", which is not a regular file";
    }
    if (!refusal.empty()) {
        _readOnly = true;
        _readOnlyReason = _file.string() + " is " + refusal;
        _log.Error("Preferences file " + _readOnlyReason +
                   "; starting with defaults, and this run will not "
                   "write it");
        return false;
    }
    // Saved beside the target and renamed over it: the link goes on naming the save.
    _log.Info("Preferences file " + _file.string() + " is a symbolic link: its target " + target.string() +
              " is read and saved");
    _file = target;
    return true;
}

void PreferenceStore::Load() {
    if (_file.empty() || !FollowLink()) {
        return;
    }
    const FileRead read = ReadRegularFile(_file, MaxFileBytes);
    const std::string name = "Preferences file " + _file.string();
    std::string error;
    // A file the player (or the system) made read-only is read but never replaced, damaged or not.
    if (struct stat info{};
        (read.Ok() || read.status == FileRead::Status::TooLarge) && ::stat(_file.c_str(), &info) == 0) {
        const bool noWriteBits = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        if (noWriteBits || (::access(_file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))) {
            _readOnly = true;
            _readOnlyReason = _file.string() + " is read-only";
            _log.Warning(name + " is read-only: the game reads it but does not change it, so this run's "
                                "progress is not saved");
        }
    }
    switch (read.status) {
    case FileRead::Status::Missing:
        return;
    case FileRead::Status::Unreadable:
        // Not damaged, and maybe precious: replacing it could lose what it holds.
        _readOnly = true;
        _readOnlyReason = _file.string() + " cannot be read (" + read.error + ")";
        _log.Error(name + " cannot be read (" + read.error +
                   "); starting with defaults, and this run will not overwrite it");
        return;
    case FileRead::Status::NotRegular:
        // Nothing to keep: the first save puts a real file in its place.
        _log.Error(name + " is " + read.error + "; starting with defaults");
        return;
    case FileRead::Status::TooLarge:
        if (_readOnly) {
            _log.Error(name + " is damaged (" + read.error + "); starting with defaults");
        } else if (const auto aside = MoveAside(_file, "damaged", error); !aside.empty()) {
            _log.Error(name + " is damaged (" + read.error + "); kept it as " + aside.string() +
                       " and started with defaults");
        } else {
            _readOnly = true;
            _readOnlyReason = name + " is damaged and could not be moved aside";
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
            _readOnlyReason = name + " is damaged and could not be kept aside";
            _log.Error(name + " is damaged (" + decoded.fault + ") and could not be kept aside (" + error +
                       "); starting with defaults, and this run will not overwrite it");
            return;
        }
        // The copy holds it now; should the removal fail, the next save replaces it anyway.
        std::error_code ec;
        if (!_readOnly) {
            std::filesystem::remove(_file, ec);
        }
        _log.Error(name + " is damaged (" + decoded.fault + "); kept it as " + aside.string() +
                   " and started with defaults");
        return;
    }
    _values = std::move(decoded.values);
    // The next save would lose those values for good: the file as it is gets copied first.
    if (!decoded.dropped.empty()) {
        _copyBeforeSave = true;
        _log.Error(name + ": the values of " + KeyList(decoded.dropped) +
                   " are neither whole numbers nor texts, so the game does not use them; the file as it is "
                   "will be kept aside before it is next saved");
    }
    if (!decoded.repeated.empty()) {
        _copyBeforeSave = true;
        _log.Error(name + ": " + KeyList(decoded.repeated) +
                   " appear(s) more than once; the game uses the last value of each, and the file as it is "
                   "will be kept aside before it is next saved");
    }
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

void PreferenceStore::KeepAsideBeforeNextSave(std::string_view why) {
    _copyBeforeSave = true;
    _log.Error("Preferences: " + std::string(why) +
               "; the file as it was is kept aside before it is replaced");
}

void PreferenceStore::ReportUnusable(std::string_view key, std::string_view why) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return;
    }
    _copyBeforeSave = true;
    _log.Error("Preferences: \"" + std::string(key) + "\" held " +
               it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 40) + ", " +
               std::string(why) + "; the file as it was is kept aside before it is replaced");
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
        _readOnlyReason = _file.string() + " could not be kept aside before it was replaced";
        _log.Error("Preferences file " + _file.string() + " could not be kept aside (" + error +
                   "); this run will not overwrite it");
        return false;
    }
    _copyBeforeSave = false;
    _log.Info("Kept preferences file " + _file.string() + " as it was in " + aside.string());
    return true;
}

void PreferenceStore::Save() {
    if (_file.empty()) {
        return;
    }
    if (!_readOnly && _copyBeforeSave) {
        KeepFileAside();
    }
    if (_readOnly) {
        // Said in the log when it was found; the player hears of it at the first change lost.
        if (!_playerTold && _failureListener) {
            _playerTold = true;
            _failureListener(_readOnlyReason);
        }
        return;
    }
    const std::string text = Encode(_values);
    std::string error;
    if (text.size() > MaxFileBytes) {
        // A save the next launch would refuse to read is not made: the file on disk stays good.
        SaveFailed("the save data would take " + std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(MaxFileBytes) + " the game reads back");
    } else if (WriteFileAtomically(_file, text, error)) {
        _saveFailureReported = false;
        if (_written) {
            _written();
        }
    } else {
        SaveFailed(error);
    }
}

void PreferenceStore::SaveFailed(const std::string& reason) {
    // One report per run of failures; the values stay in memory and the next change retries.
    if (!_saveFailureReported) {
        _saveFailureReported = true;
        _log.Error("Could not save preferences: " + reason);
    }
    if (!_playerTold && _failureListener) {
        _playerTold = true;
        _failureListener(reason);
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

void PreferenceStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        NoteReplacement(key, false);
        _values[key] = value;
    }
    Save();
    if (_listener) {
        for (const auto& [key, value] : values) {
            _listener(key, nlohmann::json(value));
        }
    }
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (_values.erase(std::string(key)) > 0) {
        Save();
    }
}

} // namespace engine
