/*
 * Keeps recent lines in memory for searching, echoing them to stderr when enabled.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    if (_echo) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        // The view may lack a terminating null, so its length bounds the print.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    // Dropping the older half at once avoids shifting the vector on every write at the limit.
    if (_lines.size() >= MaxKeptLines) {
        _lines.erase(_lines.begin(), _lines.begin() + MaxKeptLines / 2);
    }
    _lines.push_back({level, std::string(text)});
}

bool Log::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

std::size_t Log::Count(std::string_view fragment) const {
    std::size_t count = 0;
    for (const auto& line : _lines) {
        // A line holding the fragment twice still counts once.
        if (line.text.find(fragment) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

} // namespace engine
