#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log: every line goes to stderr (unless muted) and is kept for tests to read.
class Log {
public:
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Lines written so far, oldest first; at most MaxKeptLines are kept.
    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;

    void SetEcho(bool echoToStderr) { _echo = echoToStderr; }

    // A level logs a line or two; a long run keeps the recent ones (every line still goes to stderr).
    static constexpr std::size_t MaxKeptLines = 2000;

private:
    std::vector<LogLine> _lines;
    bool _echo = true;
};

} // namespace engine
