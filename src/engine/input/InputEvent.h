#pragma once

#include "engine/platform/PlatformEvents.h"

#include <cstdint>
#include <string>

namespace engine {

enum class InputEventType {
    MouseDown,   // left button pressed at (x, y)
    MouseUp,     // left button released at (x, y)
    MouseMove,   // pointer moved to (x, y)
    FingerDown,  // finger fingerId touched at (x, y)
    FingerUp,    // finger fingerId lifted at (x, y)
    FingerMove,  // finger fingerId moved to (x, y)
    TouchCancel, // every touch is cancelled (the system took them, e.g. the app lost focus)
    FocusLost,   // the window lost focus or the app went to the background
    KeyDown,     // key; repeat marks an auto-repeat of a held key
    KeyUp,
    TextInput,   // text: UTF-8 typed (already composed by any input method)
    TextEditing, // text: the input method's composition still being edited ("" when it ends)
    WindowResize // x, y: the new size of the window in points
};

// One platform event in window points (the units of the interface), origin top left, y down.
// The Input service turns positions into screen space (origin bottom left, y up).
struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    float x = 0.0f;
    float y = 0.0f;
    std::int64_t fingerId = 0;
    Key key = Key::Other;
    bool repeat = false;
    std::string text;

    static InputEvent Mouse(InputEventType type, float x, float y) {
        return {type, x, y, 0, Key::Other, false, {}};
    }
    static InputEvent Finger(InputEventType type, std::int64_t id, float x, float y) {
        return {type, x, y, id, Key::Other, false, {}};
    }
    static InputEvent KeyEvent(InputEventType type, Key key, bool repeat = false) {
        return {type, 0.0f, 0.0f, 0, key, repeat, {}};
    }
    static InputEvent Text(InputEventType type, std::string text) {
        return {type, 0.0f, 0.0f, 0, Key::Other, false, std::move(text)};
    }
    static InputEvent Cancel() { return {InputEventType::TouchCancel, 0.0f, 0.0f, 0, Key::Other, false, {}}; }
    static InputEvent FocusLost() {
        return {InputEventType::FocusLost, 0.0f, 0.0f, 0, Key::Other, false, {}};
    }
    static InputEvent Resize(int width, int height) {
        return {InputEventType::WindowResize,
                static_cast<float>(width),
                static_cast<float>(height),
                0,
                Key::Other,
                false,
                {}};
    }
};

} // namespace engine
