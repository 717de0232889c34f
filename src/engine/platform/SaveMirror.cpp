#include "engine/platform/SaveMirror.h"

namespace engine {

// The desktop's data folder is on disk, and its writes are flushed there as they happen.
SaveMirror::SaveMirror(Log& log) : _log(log) {}

SaveMirror::~SaveMirror() = default;

void SaveMirror::Commit() {}

void SaveMirror::WriteBackEnded(std::string_view) {}

} // namespace engine
