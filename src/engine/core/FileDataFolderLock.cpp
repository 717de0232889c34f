/*
 * Ties an exclusive flock to the lifetime of an object that owns the open descriptor: destroying
 * it closes the descriptor, which lets the lock go, while the file stays on disk.
 */
#include "engine/core/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

class FileDataFolderLock final : public DataFolderLock {
public:
    explicit FileDataFolderLock(int fd) : _fd(fd) {}
    ~FileDataFolderLock() override { ::close(_fd); }
    // A copy would close the same descriptor twice.
    FileDataFolderLock(const FileDataFolderLock&) = delete;
    FileDataFolderLock& operator=(const FileDataFolderLock&) = delete;

private:
    int _fd;
};

} // namespace

DataFolderLockResult LockDataFolder(const std::filesystem::path& folder) {
    DataFolderLockResult result;
    std::error_code ec;
    // A failure here is not reported from ec: the open below then fails too and gives the reason.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / LockFileName;
    // O_NOFOLLOW and no O_TRUNC: the file holds nothing, and a link under its name is not ours.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.error = file.string() + ": " + std::strerror(errno);
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        // EWOULDBLOCK means another open of the file holds the lock, even one in this process;
        // other errors leave heldElsewhere false.
        result.heldElsewhere = error == EWOULDBLOCK;
        result.error = result.heldElsewhere
                           ? "another game is running with the save data in " + folder.string()
                           : file.string() + ": " + std::strerror(error);
        return result;
    }
    result.lock = std::make_unique<FileDataFolderLock>(fd);
    return result;
}

} // namespace engine
