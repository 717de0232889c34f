#include "engine/input/SdlInput.h"

#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {

namespace {

Key ToKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_1:
    case SDLK_KP_1:
        return Key::Num1;
    case SDLK_2:
    case SDLK_KP_2:
        return Key::Num2;
    case SDLK_3:
    case SDLK_KP_3:
        return Key::Num3;
    case SDLK_F11:
        return Key::F11;
    default:
        return Key::Other;
    }
}

// Window points to window pixels: on high-DPI screens SDL reports the mouse in points.
glm::vec2 PixelsPerPoint(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        return {1.0f, 1.0f};
    }
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (w <= 0 || h <= 0) {
        return {1.0f, 1.0f};
    }
    return {static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h)};
}

} // namespace

void FeedSdlEvent(Input& input, const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return;
        }
        const glm::vec2 scale = PixelsPerPoint(event.button.windowID);
        input.Push(InputEvent::Mouse(
            event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp,
            static_cast<float>(event.button.x) * scale.x, static_cast<float>(event.button.y) * scale.y));
        return;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return;
        }
        const glm::vec2 scale = PixelsPerPoint(event.motion.windowID);
        input.Push(InputEvent::Mouse(InputEventType::MouseMove, static_cast<float>(event.motion.x) * scale.x,
                                     static_cast<float>(event.motion.y) * scale.y));
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return;
        }
        // Finger positions come normalised to the window.
        const glm::ivec2 size = input.WindowSize();
        const InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::FingerDown
                                    : event.type == SDL_FINGERUP ? InputEventType::FingerUp
                                                                 : InputEventType::FingerMove;
        input.Push(InputEvent::Finger(type, static_cast<std::int64_t>(event.tfinger.fingerId),
                                      event.tfinger.x * static_cast<float>(size.x),
                                      event.tfinger.y * static_cast<float>(size.y)));
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        input.Push(
            InputEvent::KeyEvent(event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                                 ToKey(event.key.keysym.sym), event.key.repeat != 0));
        return;
    case SDL_TEXTINPUT:
        input.Push(InputEvent::Text(InputEventType::TextInput, event.text.text));
        return;
    case SDL_TEXTEDITING:
        input.Push(InputEvent::Text(InputEventType::TextEditing, event.edit.text));
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int width = event.window.data1;
            int height = event.window.data2;
            if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
                SDL_GetWindowSizeInPixels(window, &width, &height);
            }
            input.Push(InputEvent::Resize(width, height));
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.Push(InputEvent::Cancel());
        }
        return;
    default:
        return;
    }
}

void SyncSdlTextInput(const Input& input) {
    const bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (input.TextInputWanted()) {
        // The input method's candidate window goes beside the field; SDL wants top-left window units.
        const glm::ivec2 size = input.WindowSize();
        SDL_Rect rect{static_cast<int>(input.TextInputRectMin().x),
                      size.y - static_cast<int>(input.TextInputRectMin().y + input.TextInputRectSize().y),
                      static_cast<int>(input.TextInputRectSize().x),
                      static_cast<int>(input.TextInputRectSize().y)};
        SDL_SetTextInputRect(&rect);
        if (!active) {
            SDL_StartTextInput();
        }
    } else if (active) {
        SDL_StopTextInput();
    }
}

} // namespace engine
