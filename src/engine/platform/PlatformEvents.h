#pragma once

#include <string>
#include <vector>

namespace engine {

// Keys the game and the interface care about; everything else arrives as Key::Other with its
// keycode (printable keys have their lower-case character code).
enum class Key {
    Other,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Return,
    Escape,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F11,
    Back,      // a phone's back key
    SelectAll, // the select-all chord: Ctrl+A (Cmd+A on a Mac keyboard)
    R,         // the letter key (an end card's replay)
    Count,     // the number of keys above, not a key
};

enum class PlatformEventType {
    MouseDown,
    MouseUp,
    MouseMotion,
    FingerDown,
    FingerUp,
    FingerMotion,
    KeyDown,
    KeyUp,
    TextInput,
    TextEditing, // an input method's uncommitted text
    WindowResized,
    WindowMinimised,
    WindowRestored,
    FocusLost, // the window lost the keyboard focus, or the app went to the background
    Quit,
};

// One platform event, free of any SDL type so tests can make them up.
struct PlatformEvent {
    PlatformEventType type = PlatformEventType::MouseMotion;
    // Mouse: window points (origin top left, y down), as the window size counts them.
    // Finger: normalised 0..1 across the window. Resized: the new window size in points.
    float x = 0.0f;
    float y = 0.0f;
    int button = 0;         // mouse: 1 left, 2 middle, 3 right
    long long fingerId = 0; // finger events
    Key key = Key::Other;   // key events
    int keycode = 0;        // key events
    bool repeat = false;    // key down held long enough to repeat
    std::string text;       // text input and editing, UTF-8
    int width = 0;          // resized: window size in points
    int height = 0;
};

// The platform events of the current frame, in arrival order (Engine::Events()). The platform
// refills it as the frame begins and the input sources add theirs, so every later step of the
// frame reads the same list.
class PlatformEvents {
public:
    const std::vector<PlatformEvent>& Events() const { return _events; }
    void Push(PlatformEvent event) { _events.push_back(std::move(event)); }
    void Clear() { _events.clear(); }

    // The window now: its size in points (the units of mouse positions and of the interface) and
    // how many drawable pixels one point covers (2 on a typical high-DPI phone).
    int WindowWidth() const { return _windowWidth; }
    int WindowHeight() const { return _windowHeight; }
    float PixelScale() const { return _pixelScale; }
    void SetWindow(int width, int height, float pixelScale) {
        _windowWidth = width;
        _windowHeight = height;
        _pixelScale = pixelScale;
    }

private:
    std::vector<PlatformEvent> _events;
    int _windowWidth = 540;
    int _windowHeight = 960;
    float _pixelScale = 1.0f;
};

} // namespace engine
