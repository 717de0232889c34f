#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/TextLabel.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Input;

// A one-line text field: a tap on it focuses it (and asks the platform for text input, so input
// methods and on-screen keyboards work); typed UTF-8 is appended (a pasted text's line breaks and
// tabs as one space each run, without other control characters, direction overrides or malformed
// bytes), Backspace removes the last code point, Return or a tap elsewhere ends editing. The text shows on
// textLabel, with the input method's composition after it and a blinking caret while focused; placeholder
// (optional) shows while the text is empty and the field is not being edited.
class InputField : public Component {
public:
    WeakRef<TextLabel> textLabel;
    WeakRef<TextLabel> placeholder;
    int characterLimit = 0; // code points (a letter and its marks fit whole or not at all); 0: none
    // Return ends editing; a form whose own Enter may refuse the text keeps the field focused
    // instead, so the letters typed next still land.
    bool endEditOnReturn = true;
    // Whether to take a code point at all; null takes every one but controls and direction
    // overrides (a character no font draws is still taken, and drawn as a replacement mark).
    std::function<bool(char32_t)> canDraw;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);

    bool IsFocused() const { return _focused; }
    // Called by the interface step when focus moves; the time is when focus came, for the caret.
    void SetFocused(bool focused, double now);
    // Applies this frame's typed text and editing keys, in the order they came.
    void ApplyInput(const Input& input);
    // Caret shown now (blinks at 1 Hz from the moment of focus); none while all is selected.
    bool CaretVisible(double now) const;
    // Select-all (Ctrl+A) marked the whole text: typing replaces it, Backspace or Delete clears it,
    // an arrow, Home, End or Return lets it go.
    bool AllSelected() const { return _allSelected; }
    // Typing (or a paste) cut short by characterLimit so far: the form may say why.
    int Truncations() const { return _truncations; }
    // Pushes text, composition and placeholder to the labels.
    void Refresh();

private:
    bool Takes(char32_t codePoint) const;
    void TakeTyped(std::string_view typed);

    std::string _text;
    std::string _composition;
    bool _focused = false;
    bool _allSelected = false;
    int _truncations = 0;
    double _focusTime = 0.0;
};

} // namespace engine
