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
    _allSelected = false;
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
        const bool keyDown = event.type == InputEventType::KeyDown;
        if (event.type == InputEventType::TextInput) {
            if (_allSelected) {
                _text.clear();
                _allSelected = false;
            }
            TakeTyped(event.text);
        } else if (keyDown && event.key == Key::SelectAll) {
            _allSelected = !_text.empty();
        } else if (keyDown && (event.key == Key::Backspace || event.key == Key::Delete) && _allSelected) {
            _text.clear();
            _allSelected = false;
        } else if (keyDown && event.key == Key::Backspace) {
            // A composition in progress takes its own backspaces inside the input method.
            if (input.CompositionText().empty()) {
                Utf8PopBack(_text);
            }
        } else if (keyDown && event.key == Key::Return && !event.repeat) {
            _allSelected = false;
            endEdit = endEditOnReturn;
        } else if (keyDown && (event.key == Key::Left || event.key == Key::Right || event.key == Key::Home ||
                               event.key == Key::End)) {
            _allSelected = false;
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

namespace {

// Marks that sit on the letter before them: accents, Hebrew points, Arabic vowel signs, the
// variation selectors. Close enough to Unicode's combining class for a name field.
bool Combines(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05C7) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F);
}

// The vowel signs, viramas and other marks of the scripts of India and Sri Lanka (whose blocks
// share one layout), Thai, Lao, Tibetan, Myanmar and Khmer: typed after their letter, drawn on it.
bool CombinesInBrahmic(char32_t c) {
    if (c >= 0x0900 && c <= 0x0DFF) {
        const char32_t offset = (c - 0x0900) % 0x80;
        if (c >= 0x0D80) { // Sinhala's block differs
            return (c >= 0x0D81 && c <= 0x0D83) || (c >= 0x0DCA && c <= 0x0DDF) || c == 0x0DF2 || c == 0x0DF3;
        }
        return offset <= 0x03 || (offset >= 0x3A && offset <= 0x3C) || (offset >= 0x3E && offset <= 0x4F) ||
               (offset >= 0x51 && offset <= 0x57) || offset == 0x62 || offset == 0x63;
    }
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) || c == 0x0EB1 ||
           (c >= 0x0EB4 && c <= 0x0EBC) || (c >= 0x0EC8 && c <= 0x0ECD) || (c >= 0x0F71 && c <= 0x0F84) ||
           (c >= 0x0F8D && c <= 0x0FBC) || (c >= 0x102B && c <= 0x103E) || (c >= 0x1056 && c <= 0x1059) ||
           (c >= 0x17B4 && c <= 0x17D3) || c == 0x17DD;
}

// A virama (or Khmer's coeng, Myanmar's asat and virama) ties the next letter into one cluster.
bool JoinsTheNext(char32_t c) {
    return (c >= 0x0900 && c < 0x0D80 && (c - 0x0900) % 0x80 == 0x4D) || c == 0x0DCA || c == 0x0F84 ||
           c == 0x1039 || c == 0x17D2;
}

constexpr char32_t ZeroWidthJoiner = 0x200D;

} // namespace

namespace {

bool BreaksTheLine(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\t' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// A pasted name over several lines ("Ann\nLee") reads as words, not as one: each run of line
// breaks and tabs becomes one space, none where a space already stands.
std::string SpacedLines(std::string_view typed, bool afterSpace) {
    std::string out;
    out.reserve(typed.size());
    bool pending = false;
    for (std::size_t i = 0; i < typed.size();) {
        const Utf8CodePoint next = Utf8Next(typed.substr(i));
        if (BreaksTheLine(next.value)) {
            pending = true;
        } else {
            const bool isSpace = next.value == U' ';
            // Only before a character the field shows: a control after the break is dropped.
            const bool shown = next.value >= 0x20 && !(next.value >= 0x7F && next.value <= 0x9F);
            if (pending && shown && !isSpace && !afterSpace) {
                out.push_back(' ');
            }
            if (shown) {
                pending = false;
                afterSpace = isSpace;
            }
            out.append(typed.substr(i, next.bytes));
        }
        i += next.bytes;
    }
    return out;
}

} // namespace

void InputField::TakeTyped(std::string_view rawTyped) {
    const std::string spaced = SpacedLines(rawTyped, _text.empty() || _text.back() == ' ');
    const std::string_view typed = spaced;
    // A letter comes with its marks (and what a joiner ties to it): all of it fits under the limit
    // or none of it is taken, so the field never shows a letter other than the one typed.
    bool cut = false;
    std::size_t i = 0;
    while (i < typed.size()) {
        const std::size_t start = i;
        std::size_t count = 0;
        bool joined = true;
        bool taken = true;
        while (i < typed.size()) {
            const Utf8CodePoint next = Utf8Next(typed.substr(i));
            if (count > 0 && !joined && !Combines(next.value) && !CombinesInBrahmic(next.value) &&
                next.value != ZeroWidthJoiner) {
                break;
            }
            joined = next.value == ZeroWidthJoiner || JoinsTheNext(next.value);
            // One part refused (an emoji the font lacks) takes its marks and joiners with it, so
            // they neither land on the letter before nor stay behind unseen.
            taken = taken && Takes(next.value);
            ++count;
            i += next.bytes;
        }
        const bool fits =
            characterLimit <= 0 || Utf8Length(_text) + count <= static_cast<std::size_t>(characterLimit);
        if (taken && fits) {
            _text.append(typed.substr(start, i - start));
        }
        cut = cut || (taken && !fits);
    }
    if (cut) {
        ++_truncations;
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
    return _focused && !_allSelected && std::fmod(now - _focusTime, 1.0) < 0.5;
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
