/*
 * Reads a file whole into memory through one descriptor, so the kind and size checked by fstat
 * belong to the same open file that the loop then reads. Opening, checking and reading each settle
 * the status, and a failure comes back as a status with a text. Every path that opened the file
 * reaches the single close at the end.
 */
#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Called once S_ISREG has failed, so the last text covers the kinds not tested for here.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a file";
    }
    return "not a regular file";
}

} // namespace

FileRead ReadRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes) {
    FileRead result;
    // Non-blocking, so that opening a pipe returns at once; fstat then tells what was opened.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A folder on the way that is a file means there is no such file either.
        result.status =
            errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Unreadable;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.status = FileRead::Status::Unreadable;
        result.error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.status = FileRead::Status::NotRegular;
        result.error = KindOf(info.st_mode);
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result.status = FileRead::Status::TooLarge;
        result.sizeBytes = static_cast<std::uint64_t>(info.st_size);
        result.error = std::to_string(result.sizeBytes) + " bytes, more than the " +
                       std::to_string(maxBytes) + " allowed";
    } else {
        result.status = FileRead::Status::Ok;
        // The size from fstat only saves reallocations; the loop runs to the end of the file,
        // wherever that is by then.
        result.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the call before it read anything, so the same read is tried
            // again.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                result.status = FileRead::Status::Unreadable;
                result.error = std::strerror(errno);
                // What was read so far is dropped, so bytes never hold part of a file under a
                // failed status.
                result.bytes.clear();
                break;
            }
            if (got == 0) {
                break;
            }
            // A file that grows while it is read is still held to the limit.
            if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
                result.status = FileRead::Status::TooLarge;
                result.error = "more than the " + std::to_string(maxBytes) + " bytes allowed";
                result.bytes.clear();
                break;
            }
            result.bytes.append(buffer, static_cast<std::size_t>(got));
        }
        // Counts what was actually read, which differs from st_size if the file changed meanwhile.
        result.sizeBytes = result.bytes.size();
    }
    ::close(fd);
    return result;
}

} // namespace engine
