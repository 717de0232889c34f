#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

bool WriteAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string Reason(const std::filesystem::path& path) {
    return path.string() + ": " + std::strerror(errno);
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(temporary);
        return false;
    }
    const bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    if (!ok) {
        error = Reason(temporary);
    }
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        if (ok) {
            error = Reason(path);
        }
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // Make the rename itself durable.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool AppendLine(const std::filesystem::path& path, std::string_view line, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    std::string withNewline(line);
    withNewline.push_back('\n');
    const bool ok = WriteAll(fd, withNewline);
    if (!ok) {
        error = Reason(path);
    }
    ::close(fd);
    return ok;
}

} // namespace engine
