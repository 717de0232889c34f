/*
 * Turns queued platform events into one frame's touches, keys and text. Push only stores;
 * BeginFrame drops the touches that ended, clears what belongs to a single frame, then applies
 * events in arrival order until the queue is empty or an event has to wait. Touches go through
 * Begin, Move and End, the last two finding them by finger id, with the mouse as one more finger.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::Push(InputEvent event) {
    _queue.push_back(std::move(event));
}

// Flips y about the current window height: at height 960, y 100 becomes 860. A resize earlier in
// the queue therefore already counts for later events.
glm::vec2 Input::ToScreen(float x, float y) const {
    return {x, static_cast<float>(_windowSize.y) - y};
}

Touch* Input::FindTouch(std::int64_t id) {
    auto it =
        std::find_if(_touches.begin(), _touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    return it == _touches.end() ? nullptr : &*it;
}

void Input::Begin(std::int64_t id, glm::vec2 at) {
    _touches.push_back(Touch{id, at, glm::vec2(0.0f), TouchPhase::Began});
}

// Moves for an unknown id are dropped, which is why mouse motion with no button held makes no
// touch.
void Input::Move(std::int64_t id, glm::vec2 at) {
    Touch* touch = FindTouch(id);
    if (touch == nullptr) {
        return;
    }
    // Summed, as several moves may arrive in one frame: x going from 10 to 14 to 19 gives a delta
    // of 9.
    touch->deltaPosition += at - touch->position;
    touch->position = at;
    // A touch keeps Began through its first frame, so the frame it starts in is never missed.
    if (touch->phase == TouchPhase::Stationary) {
        touch->phase = TouchPhase::Moved;
    }
}

void Input::End(std::int64_t id, glm::vec2 at) {
    if (Touch* touch = FindTouch(id)) {
        touch->deltaPosition += at - touch->position;
        touch->position = at;
        touch->phase = TouchPhase::Ended;
    }
}

void Input::BeginFrame() {
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : _touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
    // Held keys and the composition are left alone here: they last until an event changes them.
    _pressed.fill(false);
    _released.fill(false);
    _focusLost = false;
    _typed.clear();
    _frameEvents.clear();

    std::size_t used = 0;
    for (; used < _queue.size(); ++used) {
        const InputEvent& event = _queue[used];
        const bool pointer =
            event.type == InputEventType::MouseDown || event.type == InputEventType::MouseUp ||
            event.type == InputEventType::FingerDown || event.type == InputEventType::FingerUp;
        if (pointer) {
            const bool mouse =
                event.type == InputEventType::MouseDown || event.type == InputEventType::MouseUp;
            const std::int64_t id = mouse ? MouseFingerId : event.fingerId;
            const bool down =
                event.type == InputEventType::MouseDown || event.type == InputEventType::FingerDown;
            const Touch* touch = FindTouch(id);
            // A touch shows one phase per frame: an end in the frame it began, or a new start in
            // the frame it ended, waits with every later event for the next frame.
            if (touch != nullptr &&
                ((!down && touch->phase == TouchPhase::Began) ||
                 (down && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled)))) {
                break;
            }
            const glm::vec2 at = ToScreen(event.x, event.y);
            _pointer = at;
            // A second down for a touch still in contact only updates the pointer position.
            if (down && touch == nullptr) {
                Begin(id, at);
            } else if (!down) {
                End(id, at);
            }
        } else {
            switch (event.type) {
            case InputEventType::MouseMove:
                _pointer = ToScreen(event.x, event.y);
                Move(MouseFingerId, _pointer);
                break;
            case InputEventType::FingerMove:
                _pointer = ToScreen(event.x, event.y);
                Move(event.fingerId, _pointer);
                break;
            case InputEventType::TouchCancel:
                for (Touch& touch : _touches) {
                    touch.phase = TouchPhase::Canceled;
                }
                break;
            case InputEventType::FocusLost:
                _focusLost = true;
                break;
            case InputEventType::KeyDown:
                // A key that goes down and up in one frame is reported as both pressed and
                // released, and ends up not held.
                if (!event.repeat && !_down[Index(event.key)]) {
                    _pressed[Index(event.key)] = true;
                }
                _down[Index(event.key)] = true;
                break;
            case InputEventType::KeyUp:
                if (_down[Index(event.key)]) {
                    _released[Index(event.key)] = true;
                }
                _down[Index(event.key)] = false;
                break;
            case InputEventType::TextInput:
                _typed += event.text;
                _composition.clear();
                break;
            case InputEventType::TextEditing:
                _composition = event.text;
                break;
            case InputEventType::WindowResize:
                _windowSize = {static_cast<int>(event.x), static_cast<int>(event.y)};
                break;
            default:
                break;
            }
        }
        // Reached only by events applied now, so one that waits is listed in its own later frame.
        _frameEvents.push_back(event);
    }
    // A waiting event stays at the front: for a down, an up and a key queued together, this frame
    // takes the down and the next takes the up and the key.
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(used));
}

} // namespace engine
