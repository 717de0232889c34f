#pragma once

#include "engine/core/Clipboard.h"

namespace engine {

// A clipboard of the run's own: what was copied, for a headless run and for tests to read.
class MemoryClipboard : public Clipboard {
public:
    bool SetText(const std::string& text, std::string&) override {
        _text = text;
        return true;
    }
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

} // namespace engine
