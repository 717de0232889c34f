#pragma once

#include <string>

namespace engine {

// The system's clipboard, as far as the game writes to it (a shared result). SystemClipboard is
// the platform's; MemoryClipboard keeps the text where there is none (headless, tests).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts text (UTF-8) on the clipboard; false with why in error when the system refused it.
    virtual bool SetText(const std::string& text, std::string& error) = 0;
};

} // namespace engine
