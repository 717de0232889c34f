#include "engine/core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

std::string Reason(const std::filesystem::path& path, int error = errno) {
    return path.string() + ": " + std::strerror(error);
}

// The folder must exist before a file can be made in it; when it cannot be made, that is the
// reason to give, not the "no such file" the open would report after it.
bool MakeParentFolder(const std::filesystem::path& path, std::string& error) {
    if (!path.has_parent_path()) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Writes, flushes when asked, and closes fd; a failure of any of the three is reported.
bool FinishFile(int fd, std::string_view contents, bool flushToDisk, const std::filesystem::path& path,
                std::string& error) {
    bool ok = WriteAll(fd, contents) && (!flushToDisk || ::fsync(fd) == 0);
    if (!ok) {
        error = Reason(path);
    }
    // close can report a write that failed late (a full disk on a network file system).
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Reason(path);
    }
    return ok;
}

} // namespace

std::filesystem::path UniqueTemporaryName(const std::filesystem::path& path) {
    // The process and a count of its writes: two writers (two games, a stray copy of one) never
    // share a temporary, so neither can take the other's name away before its rename.
    static std::atomic<std::uint64_t> writes{0};
    return path.string() + TemporaryInfix + std::to_string(::getpid()) + "-" + std::to_string(++writes);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    if (!MakeParentFolder(path, error)) {
        return false;
    }
    const std::filesystem::path temporary = UniqueTemporaryName(path);
    // O_EXCL with a name of this write's own: whatever sits under it (a pipe would block the
    // open) is never opened, and no other writer's temporary is touched.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(temporary);
        return false;
    }
    if (!FinishFile(fd, contents, true, temporary, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason(path);
        ::unlink(temporary.c_str());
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

void RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + TemporaryInfix;
    // The older versions' one fixed name too.
    const std::string older = path.filename().string() + ".tmp";
    std::error_code ec;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Only files: a folder or anything else under such a name is not ours to remove.
        if ((name.starts_with(prefix) || name == older) && entry.is_regular_file(ec) &&
            !entry.is_symlink(ec)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    // Non-blocking, so a named pipe with no reader fails at once rather than waiting forever.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ENXIO ? path.string() + ": a named pipe that nothing reads" : Reason(path);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    return FinishFile(fd, contents, regular, path, error);
}

namespace {

// Tries original.tag-SECONDS, then -2, -3...: claim(name) returns 0 when it took the name,
// EEXIST when the name is taken, or another error number.
template <class Claim>
std::filesystem::path ClaimFreeName(const std::filesystem::path& original, std::string_view tag,
                                    std::string& error, Claim claim) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string stem = original.string() + "." + std::string(tag) + "-" + std::to_string(seconds);
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path aside = n == 1 ? stem : stem + "-" + std::to_string(n);
        const int result = claim(aside);
        if (result == 0) {
            return aside;
        }
        if (result != EEXIST) {
            error = Reason(aside, result);
            return {};
        }
    }
    error = stem + ": a thousand files are already kept under this name";
    return {};
}

} // namespace

std::filesystem::path WriteCopyAside(const std::filesystem::path& original, std::string_view tag,
                                     std::string_view contents, std::string& error) {
    std::string writeError;
    std::filesystem::path written =
        ClaimFreeName(original, tag, error, [&](const std::filesystem::path& aside) {
            // O_EXCL: the name is claimed by this open or not at all, so no copy replaces another.
            const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0) {
                return errno;
            }
            if (!FinishFile(fd, contents, true, aside, writeError)) {
                ::unlink(aside.c_str());
                return -1;
            }
            return 0;
        });
    if (written.empty() && !writeError.empty()) {
        error = writeError;
    }
    return written;
}

std::filesystem::path MoveAside(const std::filesystem::path& original, std::string_view tag,
                                std::string& error) {
    return ClaimFreeName(original, tag, error, [&](const std::filesystem::path& aside) {
        // A hard link fails when the name exists, where rename would replace it.
        if (::link(original.c_str(), aside.c_str()) == 0) {
            return ::unlink(original.c_str()) == 0 ? 0 : errno;
        }
        if (errno == EEXIST) {
            return EEXIST;
        }
        // File systems without hard links: rename, having looked that the name is free.
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) {
            return EEXIST;
        }
        return ::rename(original.c_str(), aside.c_str()) == 0 ? 0 : errno;
    });
}

bool AppendLine(const std::filesystem::path& path, std::string_view line, std::string& error) {
    if (!MakeParentFolder(path, error)) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path.string() + ": not a regular file";
        ::close(fd);
        return false;
    }
    std::string record;
    // A record cut short earlier (a full disk, a kill) has no line break: this one must not be
    // glued onto it.
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') {
        record.push_back('\n');
    }
    record.append(line);
    record.push_back('\n');
    if (!WriteAll(fd, record)) {
        error = Reason(path);
        // What part of the record did reach the file is taken back, so the next one starts clean.
        if (::ftruncate(fd, info.st_size) != 0) {
            error += " (and the part written could not be taken back)";
        }
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = Reason(path);
        return false;
    }
    return true;
}

} // namespace engine
