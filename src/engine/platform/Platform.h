#pragma once

#include "engine/platform/PlatformEvents.h"

namespace engine {

class Input;

// The platform slot of the engine's frame: the window and its events. Window is the SDL backend;
// with no platform (a headless run that draws nothing) the frame starts each frame with no events
// and a window of the reference size.
class Platform {
public:
    virtual ~Platform() = default;

    // Replaces events with those that arrived since the last call, and sets the window's size.
    virtual void PumpEvents(PlatformEvents& events) = 0;
    // The player closed the window.
    virtual bool QuitRequested() const = 0;
    // Minimised or in the background: the game's time stands still and the sound is silent.
    virtual bool Paused() const = 0;
    // Starts or stops text input (on-screen keyboard, input method) as the focused field asks.
    virtual void SyncTextInput(const Input& input) = 0;
};

} // namespace engine
