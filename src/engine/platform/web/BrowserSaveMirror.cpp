#include "engine/core/Log.h"
#include "engine/platform/SaveMirror.h"

#include <emscripten.h>
#include <string>

// Called by the page (web/brainfall-page.js) when a write-back of the save folder has ended, or at
// once when the folder could not be loaded at all.
extern "C" EMSCRIPTEN_KEEPALIVE void BrainfallSaveWritten(engine::SaveMirror* mirror, const char* error) {
    mirror->WriteBackEnded(error == nullptr ? "" : error);
}

EM_JS(void, BrainfallAttachSaveMirror, (engine::SaveMirror * mirror),
      { Module.page.attachSaveMirror(mirror); });
EM_JS(void, BrainfallCommitSave, (), { Module.page.commitSave(); });

namespace engine {

SaveMirror::SaveMirror(Log& log) : _log(log) {
    BrainfallAttachSaveMirror(this);
}

SaveMirror::~SaveMirror() {
    BrainfallAttachSaveMirror(nullptr);
}

void SaveMirror::Commit() {
    BrainfallCommitSave();
}

void SaveMirror::WriteBackEnded(std::string_view error) {
    if (error.empty()) {
        if (_failureReported) {
            _log.Info("The save is kept in the browser's storage again");
        }
        _failureReported = false;
        return;
    }
    // One report while the failures last: every change tries again, and the data stays in memory.
    if (!_failureReported) {
        _failureReported = true;
        _log.Error("Could not keep the save in the browser's storage: " + std::string(error));
    }
}

} // namespace engine
