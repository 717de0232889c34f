#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"

#include <functional>

namespace engine {

// A pressable element: a touch that begins on it (or on a child) and ends still over it clicks.
// While held and over it, the element and its children draw with pressedTint multiplied in and
// scaled by pressedScale about the pivot. onClick runs in the frame's input step, before any per-frame step.
// With the keyboard focus (Tab, Up and Down move it), Return or Space clicks it the same way; the
// focus shows as a ring once a key has been pressed since the last touch.
class Button : public Component {
public:
    std::function<void()> onClick;
    Colour pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    float pressedScale = 0.94f;
    bool interactable = true;
    // Takes the keyboard focus when it shows and nothing else has it (a card's one way on), so
    // Return or Space presses it at once.
    bool focusFirst = false;

    // Held down and over the button (set by the interface step).
    bool IsPressed() const { return _pressed; }
    void SetPressedState(bool pressed) { _pressed = pressed; }

private:
    bool _pressed = false;
};

} // namespace engine
