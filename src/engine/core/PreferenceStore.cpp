#include "engine/core/PreferenceStore.h"

#include "engine/core/AtomicFile.h"

#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log) : _file(std::move(file)), _log(log) {
    Load();
}

void PreferenceStore::Load() {
    std::error_code ec;
    if (_file.empty() || !std::filesystem::exists(_file, ec)) {
        return;
    }
    std::string fault;
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        fault = "it cannot be read";
    } else {
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
        if (parsed.is_discarded()) {
            fault = "it is not valid JSON";
        } else if (!parsed.is_object()) {
            fault = "it does not hold an object of keys";
        } else {
            _values = std::move(parsed);
            return;
        }
    }
    // Keep the damaged file for inspection under a name no later failure overwrites.
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path aside = _file.string() + ".damaged-" + std::to_string(stamp);
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        _log.Error("Preferences file " + _file.string() + " is damaged (" + fault +
                   ") and could not be moved aside (" + ec.message() + "); starting with defaults");
    } else {
        _log.Error("Preferences file " + _file.string() + " is damaged (" + fault + "); kept it as " +
                   aside.string() + " and started with defaults");
    }
}

void PreferenceStore::Save() {
    if (_file.empty()) {
        return;
    }
    std::string error;
    if (WriteFileAtomically(
            _file, _values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error)) {
        _saveFailureReported = false;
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
    if (it == _values.end() || !it->is_number_integer()) {
        return fallback;
    }
    const auto value = it->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(value);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    _values[std::string(key)] = value;
    Save();
    if (_listener) {
        _listener(key, nlohmann::json(value));
    }
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    if (it == _values.end() || !it->is_string()) {
        return std::string(fallback);
    }
    return it->get<std::string>();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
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
