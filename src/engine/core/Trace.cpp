#include "engine/core/Trace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

Trace::~Trace() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

bool Trace::Open(const std::filesystem::path& file, std::string& error) {
    if (_file != nullptr) {
        std::fclose(_file);
    }
    _writeError.clear();
    _path = file;
    // Non-blocking, so a named pipe with no reader is an error at once rather than a wait forever;
    // once open, writes block as on any file.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = file.string() + ": " +
                (errno == ENXIO ? "a named pipe that nothing reads" : std::strerror(errno));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    _file = ::fdopen(fd, "w");
    if (_file == nullptr) {
        error = file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    return true;
}

bool Trace::Close(std::string& error) {
    if (_file != nullptr) {
        // A write error found earlier wins over one from closing, since it came first.
        if (std::fclose(_file) != 0 && _writeError.empty()) {
            _writeError = _path.string() + ": " + std::strerror(errno);
        }
        _file = nullptr;
    }
    error = _writeError;
    return _writeError.empty();
}

void Trace::Write(std::string_view event, const nlohmann::json& fields) {
    if (!Enabled()) {
        return;
    }
    nlohmann::json record = nlohmann::json::object();
    if (_stamp) {
        _stamp(record);
    }
    record["event"] = std::string(event);
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            record[it.key()] = it.value();
        }
    }
    if (_file != nullptr || _sink) {
        const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (_sink) {
            _sink(line);
        }
        // Flushed per line so a crash or a kill still leaves a readable trace.
        if (_file != nullptr && (std::fprintf(_file, "%s\n", line.c_str()) < 0 || std::fflush(_file) != 0)) {
            // The first failure is kept for the run's end; later records would fail alike.
            _writeError = _path.string() + ": " + std::strerror(errno);
            std::fclose(_file);
            _file = nullptr;
        }
    }
    if (_capture) {
        _captured.push_back(std::move(record));
    }
}

std::vector<nlohmann::json> Trace::Events(std::string_view event) const {
    std::vector<nlohmann::json> found;
    for (const auto& record : _captured) {
        if (record.value("event", "") == event) {
            found.push_back(record);
        }
    }
    return found;
}

} // namespace engine
