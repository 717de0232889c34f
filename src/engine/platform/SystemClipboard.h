#pragma once

#include "engine/core/Clipboard.h"

namespace engine {

// The clipboard of the desktop (SDL's) or of the browser page (its asynchronous clipboard API,
// whose refusal, say for want of the page's focus, reaches only the page's console).
class SystemClipboard : public Clipboard {
public:
    bool SetText(const std::string& text, std::string& error) override;
};

} // namespace engine
