#include "engine/ui/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Utf8.h"

#include <cmath>

namespace engine {

void InputField::SetText(std::string_view text) {
    _text = std::string(text);
    Refresh();
}

void InputField::SetFocused(bool focused, double now) {
    if (focused == _focused) {
        return;
    }
    _focused = focused;
    _focusTime = now;
    _composition.clear();
    if (!focused && onEndEdit) {
        onEndEdit(_text);
    }
    Refresh();
}

void InputField::ApplyInput(const Input& input) {
    if (!_focused) {
        return;
    }
    const std::string before = _text;
    bool endEdit = false;
    for (const InputEvent& event : input.FrameEvents()) {
        if (event.type == InputEventType::TextInput) {
            // Whole code points only, so a limit never cuts a character in half.
            for (std::size_t i = 0; i < event.text.size();) {
                const Utf8CodePoint next = Utf8Next(std::string_view(event.text).substr(i));
                const bool full =
                    characterLimit > 0 && Utf8Length(_text) >= static_cast<std::size_t>(characterLimit);
                if (!full && Takes(next.value)) {
                    _text.append(event.text, i, next.bytes);
                }
                i += next.bytes;
            }
        } else if (event.type == InputEventType::KeyDown && event.key == Key::Backspace) {
            // A composition in progress takes its own backspaces inside the input method.
            if (input.CompositionText().empty()) {
                Utf8PopBack(_text);
            }
        } else if (event.type == InputEventType::KeyDown && event.key == Key::Return && !event.repeat) {
            endEdit = true;
        }
    }
    _composition = input.CompositionText();
    if (_text != before && onValueChanged) {
        onValueChanged(_text);
    }
    Refresh();
    if (endEdit) {
        SetFocused(false, _focusTime);
    }
}

bool InputField::Takes(char32_t c) const {
    // Controls (a pasted tab or line break, DEL) and C1 controls draw as boxes or not at all.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
        return false;
    }
    // Direction embeddings, overrides and isolates would turn round whatever is shown after the
    // text ("...'s" in the banner); malformed bytes read as U+FFFD.
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFFFD) {
        return false;
    }
    return !canDraw || canDraw(c);
}

bool InputField::CaretVisible(double now) const {
    return _focused && std::fmod(now - _focusTime, 1.0) < 0.5;
}

void InputField::Refresh() {
    if (TextLabel* label = textLabel.Get()) {
        label->SetText(_text + _composition);
    }
    if (TextLabel* hint = placeholder.Get()) {
        // Hidden while editing, so the caret never sits on the hint's text.
        const bool show = _text.empty() && _composition.empty() && !_focused;
        if (hint->Object().ActiveSelf() != show) {
            hint->Object().SetActive(show);
        }
    }
}

} // namespace engine
