/*
 * Keeps the latest value for each key in a list searched from the front, and rebuilds the label's
 * whole text on each call.
 */
#include "ui/Logger.h"

#include <algorithm>

void Logger::AddLog(const std::string& key, const std::string& log) {
    auto it = std::find_if(_logMap.begin(), _logMap.end(),
                           [&key](const auto& entry) { return entry.first == key; });
    if (it == _logMap.end()) {
        _logMap.emplace_back(key, log);
    } else {
        it->second = log;
    }
    std::string text;
    for (const auto& [k, v] : _logMap) {
        text += k + ": " + v + "\n";
    }
    _logLabel->SetText(text);
}
