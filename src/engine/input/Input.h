#pragma once

#include "engine/input/InputEvent.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    std::int64_t fingerId = 0; // MouseFingerId for the mouse
    glm::vec2 position{0.0f};  // screen points, origin bottom left, y up
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The input of one frame, derived from the platform events queued since the last frame.
// Screen space everywhere: window points with the origin at the bottom left and y up, the space
// the interface canvas lays out in. The mouse counts as one touch while its left button is held.
// A touch that ends is still reported, with phase Ended or Canceled, in the frame it ends; a touch
// that begins and ends between two frames is reported as Began, then as Ended the frame after.
class Input {
public:
    static constexpr std::int64_t MouseFingerId = -1;

    // Queues a platform event for the next BeginFrame.
    void Push(InputEvent event);
    // Applies the queued events: the engine's input step.
    void BeginFrame();

    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Touch index in order of first contact; index 0 is the first touch. Valid below TouchCount().
    const Touch& GetTouch(int index) const { return _touches.at(static_cast<std::size_t>(index)); }

    bool KeyDown(Key key) const { return _down[Index(key)]; }
    // Pressed this frame (a held key's auto-repeat does not count).
    bool KeyPressed(Key key) const { return _pressed[Index(key)]; }
    bool KeyReleased(Key key) const { return _released[Index(key)]; }
    // The window lost focus or the app went to the background this frame.
    bool FocusLost() const { return _focusLost; }
    // UTF-8 text typed this frame.
    const std::string& TypedText() const { return _typed; }
    // The input method's composition in progress, shown by a focused text field.
    const std::string& CompositionText() const { return _composition; }
    // This frame's events in arrival order, for editors that must keep text and keys in order.
    const std::vector<InputEvent>& FrameEvents() const { return _frameEvents; }

    // The window's size in points: from resize events, or set by the window's owner at start.
    glm::ivec2 WindowSize() const { return _windowSize; }
    void SetWindowSize(glm::ivec2 pixels) { _windowSize = pixels; }
    // Pointer position in screen space (the mouse, or the last touch), even with no button held.
    glm::vec2 PointerPosition() const { return _pointer; }

    // Text fields ask for the on-screen keyboard / input method here; the platform reads the
    // request (Platform::SyncTextInput) and starts or stops text input. The rect is in screen space.
    void RequestTextInput(bool wanted, glm::vec2 rectMin = {}, glm::vec2 rectSize = {}) {
        _textInputWanted = wanted;
        _textRectMin = rectMin;
        _textRectSize = rectSize;
    }
    bool TextInputWanted() const { return _textInputWanted; }
    glm::vec2 TextInputRectMin() const { return _textRectMin; }
    glm::vec2 TextInputRectSize() const { return _textRectSize; }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    glm::vec2 ToScreen(float x, float y) const;
    Touch* FindTouch(std::int64_t id);
    void Begin(std::int64_t id, glm::vec2 at);
    void Move(std::int64_t id, glm::vec2 at);
    void End(std::int64_t id, glm::vec2 at);

    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _frameEvents;
    std::vector<Touch> _touches;
    std::array<bool, static_cast<std::size_t>(Key::Count)> _down{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> _pressed{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> _released{};
    std::string _typed;
    std::string _composition;
    glm::ivec2 _windowSize{540, 960};
    glm::vec2 _pointer{0.0f};
    bool _focusLost = false;
    bool _textInputWanted = false;
    glm::vec2 _textRectMin{0.0f};
    glm::vec2 _textRectSize{0.0f};
};

// Queues the window's events of this frame (the PlatformEvents service) as input events.
void QueuePlatformEvents(Input& input, const PlatformEvents& events);

} // namespace engine
