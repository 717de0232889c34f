/*
 * Translates one batch of platform events into the engine's own input events and pushes them onto
 * Input in the order they arrived. The window size is settled first, because finger positions are
 * scaled by it.
 */
#include "engine/input/Input.h"

namespace engine {

void QueuePlatformEvents(Input& input, const PlatformEvents& events) {
    // A zero or negative width or height is not passed on, so Input keeps the size it already had.
    if (events.WindowWidth() > 0 && events.WindowHeight() > 0) {
        input.SetWindowSize({events.WindowWidth(), events.WindowHeight()});
    }
    // Copied once, after the update above: a resize event met in the loop does not change the
    // scale for fingers later in the same batch.
    const glm::vec2 size(input.WindowSize());
    for (const PlatformEvent& e : events.Events()) {
        switch (e.type) {
        case PlatformEventType::MouseDown:
        case PlatformEventType::MouseUp:
            // Only the left button acts as a finger.
            if (e.button == 1) {
                input.Push(InputEvent::Mouse(e.type == PlatformEventType::MouseDown
                                                 ? InputEventType::MouseDown
                                                 : InputEventType::MouseUp,
                                             e.x, e.y));
            }
            break;
        case PlatformEventType::MouseMotion:
            // Motion is passed on whether or not a button is held, in the event's own coordinates,
            // unlike fingers.
            input.Push(InputEvent::Mouse(InputEventType::MouseMove, e.x, e.y));
            break;
        case PlatformEventType::FingerDown:
        case PlatformEventType::FingerUp:
        case PlatformEventType::FingerMotion: {
            // Only three labels lead here, so what is neither down nor up is a motion. In an 800
            // by 600 window, a finger at (0.5, 0.25) is pushed at (400, 150).
            const InputEventType type = e.type == PlatformEventType::FingerDown ? InputEventType::FingerDown
                                        : e.type == PlatformEventType::FingerUp ? InputEventType::FingerUp
                                                                                : InputEventType::FingerMove;
            // Fingers come normalised across the window.
            input.Push(InputEvent::Finger(type, e.fingerId, e.x * size.x, e.y * size.y));
            break;
        }
        case PlatformEventType::KeyDown:
        case PlatformEventType::KeyUp:
            // Repeats of a held key are not filtered here; the flag goes along for the reader to
            // decide.
            input.Push(InputEvent::KeyEvent(e.type == PlatformEventType::KeyDown ? InputEventType::KeyDown
                                                                                 : InputEventType::KeyUp,
                                            e.key, e.repeat));
            break;
        case PlatformEventType::TextInput:
            input.Push(InputEvent::Text(InputEventType::TextInput, e.text));
            break;
        case PlatformEventType::TextEditing:
            input.Push(InputEvent::Text(InputEventType::TextEditing, e.text));
            break;
        case PlatformEventType::WindowResized:
            input.Push(InputEvent::Resize(e.width, e.height));
            break;
        case PlatformEventType::WindowMinimised:
            // A minimised window takes every touch with it, and the player's attention.
            input.Push(InputEvent::Cancel());
            input.Push(InputEvent::FocusLost());
            break;
        // Unlike minimising, losing focus alone pushes no Cancel.
        case PlatformEventType::FocusLost:
            input.Push(InputEvent::FocusLost());
            break;
        // Neither yields an input event.
        case PlatformEventType::WindowRestored:
        case PlatformEventType::Quit:
            break;
        }
    }
}

} // namespace engine
