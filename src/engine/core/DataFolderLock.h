#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One game at a time on a data folder: two would each keep the whole store in memory and write
// it over the other's progress. Held from launch to exit, and let go by the system however the
// process ends (a kill included). The desktop's lock is a file lock; another platform (a browser,
// whose tabs share one store) plugs in its own.
class DataFolderLock {
public:
    virtual ~DataFolderLock() = default;
};

struct DataFolderLockResult {
    std::unique_ptr<DataFolderLock> lock; // null when not taken
    bool heldElsewhere = false;           // another game holds it: this one must not play
    std::string error;                    // why not taken
};

// The desktop's lock: an advisory lock on the file LockFileName in folder (made if need be),
// never waited on.
DataFolderLockResult LockDataFolder(const std::filesystem::path& folder);
inline constexpr const char* LockFileName = "brainfall.lock";

} // namespace engine
