#include "engine/core/AtomicFile.h"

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

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    if (!MakeParentFolder(path, error)) {
        return false;
    }
    const std::filesystem::path temporary = path.string() + ".tmp";
    // A temporary left by a killed run is ours to replace; whatever else sits under its name (a
    // pipe would block the open) is removed rather than opened.
    ::unlink(temporary.c_str());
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

bool WriteWholeFile(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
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
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    std::string withNewline(line);
    withNewline.push_back('\n');
    return FinishFile(fd, withNewline, false, path, error);
}

} // namespace engine
