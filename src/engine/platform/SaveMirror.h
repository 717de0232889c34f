#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

class Log;

// Where a run's save data outlives the run. On the desktop the data folder's files are the store
// themselves and there is nothing to do. In a browser the folder lives in the page's memory: the
// page loads it from the browser's storage (IndexedDB) before the game starts, and the mirror
// writes it back after every change.
class SaveMirror {
public:
    // Reports through log, for the run: a folder the page could not load, a write-back that failed.
    explicit SaveMirror(Log& log);
    ~SaveMirror();
    SaveMirror(const SaveMirror&) = delete;
    SaveMirror& operator=(const SaveMirror&) = delete;

    // A file of the data folder changed: in a browser it is written back soon, without blocking
    // the frame, and a failure is logged when it is known; success is never assumed before then.
    void Commit();

    // Called by the page when a write-back has ended: empty error for success.
    void WriteBackEnded(std::string_view error);

private:
    // Unused on the desktop, where nothing is mirrored.
    [[maybe_unused]] Log& _log;
    [[maybe_unused]] bool _failureReported = false;
};

// The data folder a browser page keeps its save in (mounted on the browser's storage by the page).
inline const std::filesystem::path BrowserSaveFolder = "/save";

} // namespace engine
