#pragma once

namespace engine {

class Engine;
class PlatformEvents;

// The input-sources slot of the engine's frame: something that plays in the player's place (a
// replayed script, the autoplay bot). Each frame, after the platform's events are in and before
// the input step reads them, it adds its own events as the window would deliver them.
class InputSource {
public:
    virtual ~InputSource() = default;

    virtual void Step(Engine& engine, PlatformEvents& events) = 0;
};

} // namespace engine
