/*
 * Reads a script of timed input actions, checks it and plays it back as platform events. Loading
 * takes the bytes from a regular file or a named pipe, parsing turns them into actions sorted by
 * start time, and a fault anywhere leaves an error and no actions. Playback is then stepped with
 * the current time: an index walks the sorted actions as they fall due, and a running list holds
 * the presses and drags still to be finished. A press and its release therefore come from two
 * different steps.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/core/RegularFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

// Script times are compared as screenshot times are: a frame at or after the moment takes it.
constexpr double TimeTolerance = 1e-9;

// Names match exactly, case included. The size must equal the number of rows: a spare slot would
// hold an empty name, which KeyFromName would then accept for an empty string.
constexpr std::array<std::pair<std::string_view, Key>, 26> KeyNames{{
    {"0", Key::Num0},
    {"1", Key::Num1},
    {"2", Key::Num2},
    {"3", Key::Num3},
    {"4", Key::Num4},
    {"5", Key::Num5},
    {"6", Key::Num6},
    {"7", Key::Num7},
    {"8", Key::Num8},
    {"9", Key::Num9},
    {"Return", Key::Return},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Tab", Key::Tab},
    {"Space", Key::Space},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Home", Key::Home},
    {"End", Key::End},
    {"F11", Key::F11},
    {"Back", Key::Back},
    {"SelectAll", Key::SelectAll},
    {"R", Key::R},
}};

// The words are views into the line's own characters, so they are valid only while that text
// lives. ParseLine also relies on this to work out where a word sits in the line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Blanks at the end of a line leave start at the line's size, which must not yield an
        // empty word.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Infinity and NaN are refused even if they parse: a NaN time would break the ordering the sort
// needs and would never compare as due.
template <class T> bool Number(std::string_view text, T& value) {
    return ParseNumberText(text, value) && std::isfinite(static_cast<double>(value));
}

// Fills the numbers of a pointer action; returns a fault, empty when good.
std::string PointerArguments(const std::vector<std::string_view>& words, bool drag, ScriptAction& action) {
    // The counts include the time and the verb, so a tap has 4 words and a drag 7.
    const std::size_t wanted = drag ? 7 : 4;
    if (words.size() != wanted) {
        return std::string(words[1]) + (drag ? " needs X1 Y1 X2 Y2 SECONDS" : " needs X Y") + ", got " +
               std::to_string(words.size() - 2) + " value(s)";
    }
    float* targets[] = {&action.x, &action.y, &action.toX, &action.toY};
    // Words 2 to 5 fill targets 0 to 3. A tap stops after word 3 and leaves toX and toY as they
    // were; a drag stops before word 6, which is its duration.
    for (std::size_t i = 2; i < std::min<std::size_t>(wanted, 6); ++i) {
        if (!Number(words[i], *targets[i - 2])) {
            return "'" + std::string(words[i]) + "' is not a number of window points";
        }
    }
    if (drag && (!Number(words[6], action.durationSeconds) || action.durationSeconds < 0.0)) {
        return "'" + std::string(words[6]) + "' is not a duration in seconds of at least 0";
    }
    return {};
}

// One non-blank, non-comment line; returns a fault, empty when good.
std::string ParseLine(std::string_view line, ScriptAction& action) {
    // The caller has already skipped blank lines, so words[0] exists here.
    const std::vector<std::string_view> words = Words(line);
    if (!Number(words[0], action.atSeconds) || action.atSeconds < 0.0) {
        return "'" + std::string(words[0]) + "' is not a time in seconds of at least 0";
    }
    if (words.size() < 2) {
        return "an action (tap, drag, finger-tap, finger-drag, text, key) must follow the time";
    }
    const std::string_view verb = words[1];
    if (verb == "tap" || verb == "finger-tap") {
        action.type = verb == "tap" ? ScriptActionType::Tap : ScriptActionType::FingerTap;
        return PointerArguments(words, false, action);
    }
    if (verb == "drag" || verb == "finger-drag") {
        action.type = verb == "drag" ? ScriptActionType::Drag : ScriptActionType::FingerDrag;
        return PointerArguments(words, true, action);
    }
    if (verb == "text") {
        action.type = ScriptActionType::Text;
        // Everything after the one separator following the verb, spaces included.
        const std::size_t at = static_cast<std::size_t>(verb.data() - line.data()) + verb.size() + 1;
        // For "2 text  hi" with two spaces, the verb starts at 2, so at is 2 + 4 + 1 = 7 and the
        // text is " hi", its second space kept. When the line ends with the verb, at is one past
        // the size, where substr would throw.
        action.text = at < line.size() ? std::string(line.substr(at)) : std::string();
        return action.text.empty() ? "text needs something to type" : std::string();
    }
    if (verb == "key") {
        action.type = ScriptActionType::Key;
        if (words.size() != 3) {
            return "key needs one key name";
        }
        return KeyFromName(words[2], action.key) ? std::string()
                                                 : "unknown key '" + std::string(words[2]) + "'";
    }
    return "unknown action '" + std::string(verb) + "' (tap, drag, finger-tap, finger-drag, text, key)";
}

void PushMouse(PlatformEvents& events, PlatformEventType type, float x, float y) {
    PlatformEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = type == PlatformEventType::MouseMotion ? 0 : 1;
    events.Push(std::move(e));
}

void PushPointer(PlatformEvents& events, bool finger, int phase, float x, float y) {
    // phase: 0 down, 1 move, 2 up.
    if (!finger) {
        PushMouse(events,
                  phase == 0   ? PlatformEventType::MouseDown
                  : phase == 1 ? PlatformEventType::MouseMotion
                               : PlatformEventType::MouseUp,
                  x, y);
        return;
    }
    PlatformEvent e;
    e.type = phase == 0   ? PlatformEventType::FingerDown
             : phase == 1 ? PlatformEventType::FingerMotion
                          : PlatformEventType::FingerUp;
    // Finger positions are sent as fractions of the window, unlike the mouse's points: x 270 in a
    // window 540 wide goes out as 0.5. The floor of 1 avoids dividing by zero while the window has
    // no size.
    e.x = x / static_cast<float>(std::max(1, events.WindowWidth()));
    e.y = y / static_cast<float>(std::max(1, events.WindowHeight()));
    // Down, move and up carry the same id, which ties them together as one touch.
    e.fingerId = 1;
    events.Push(std::move(e));
}

void PushKey(PlatformEvents& events, PlatformEventType type, Key key) {
    PlatformEvent e;
    e.type = type;
    e.key = key;
    events.Push(std::move(e));
}

} // namespace

// When the name is unknown, key is left untouched.
bool KeyFromName(std::string_view name, Key& key) {
    for (const auto& [keyName, value] : KeyNames) {
        if (keyName == name) {
            key = value;
            return true;
        }
    }
    return false;
}

InputScriptParse ParseInputScript(std::string_view content, std::string_view fileName) {
    InputScriptParse result;
    int lineNumber = 0;
    std::size_t start = 0;
    // Each pass takes one line, and start ends up past the size after the last one, which needs no
    // newline. A final newline gives one more, empty line, which is skipped.
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string_view line = content.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Only a first word starting with # makes a comment, so a # later in a line can still be
        // typed as text. Skipped lines have been counted, so line numbers in errors match the
        // file.
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0].starts_with('#')) {
            continue;
        }
        ScriptAction action;
        action.line = lineNumber;
        if (std::string fault = ParseLine(line, action); !fault.empty()) {
            result.actions.clear();
            result.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + fault;
            return result;
        }
        result.actions.push_back(std::move(action));
    }
    // Lines may be in any time order, but StepAt stops at the first action not yet due and so
    // needs them sorted. Stability keeps actions of the same moment in file order.
    std::stable_sort(result.actions.begin(), result.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.atSeconds < b.atSeconds; });
    return result;
}

namespace {

// A pipe's writer may be slow to start (a script piped in); one that never writes is an error.
constexpr int PipeWaitMilliseconds = 5000;

// The whole of a named pipe, up to maxBytes, waiting at most PipeWaitMilliseconds for each part.
bool ReadPipe(const std::filesystem::path& file, std::uint64_t maxBytes, std::string& bytes,
              std::string& error) {
    // Without O_NONBLOCK, opening a pipe that has no writer would block here, before the time
    // limit below could apply.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Until a writer comes, a read gives nothing, as at the end: only data, or a writer that has
    // come and gone, ends the wait.
    bool heard = false;
    char buffer[1 << 16];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, PipeWaitMilliseconds);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // The limit starts anew for each wait, so a long script may take longer in total, but a
        // writer that pauses beyond the limit midway fails the read.
        if (ready <= 0) {
            error = ready == 0 ? "a named pipe that nothing wrote to for " +
                                     std::to_string(PipeWaitMilliseconds / 1000) + " s"
                               : std::strerror(errno);
            ::close(fd);
            return false;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // EAGAIN means a writer is connected but has nothing ready, so go back to waiting.
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        // A writer that closes without writing a byte ends the loop through POLLHUP and gives an
        // empty script. A zero read with neither sign adds nothing below and waits again.
        if (got == 0 && (heard || (wait.revents & POLLHUP) != 0)) {
            break;
        }
        heard = heard || got > 0;
        // Checked before appending, so bytes never grows past the limit; exactly maxBytes is still
        // accepted.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = "more than the " + std::to_string(maxBytes) + " bytes allowed";
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

} // namespace

InputScriptParse LoadInputScript(const std::filesystem::path& file) {
    InputScriptParse result;
    const auto fail = [&](std::string why) {
        result.error = file.string() + ": " + std::move(why);
        return result;
    };
    // Zeroed so that, if stat fails, the pipe and folder tests on st_mode are simply false.
    struct stat info {};
    std::string bytes;
    std::string error;
    if (::stat(file.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
        // A script piped in (a process substitution) is read as it comes, bounded in time and size.
        if (!ReadPipe(file, MaxInputScriptBytes, bytes, error)) {
            return fail("cannot read the input script: " + error);
        }
        return ParseInputScript(bytes, file.string());
    }
    // Bounded, and never a device (/dev/zero would fill memory) or a folder (it reads as nothing,
    // and would pass for an empty script); a read error is an error, not an empty script.
    FileRead read = ReadRegularFile(file, MaxInputScriptBytes);
    switch (read.status) {
    case FileRead::Status::Ok:
        return ParseInputScript(read.bytes, file.string());
    case FileRead::Status::NotRegular:
        if (S_ISDIR(info.st_mode)) {
            return fail("a folder, not an input script");
        }
        // Replaces the reason's own ending from ", not a" onwards; if that text is absent, find
        // returns npos and the whole reason is kept.
        return fail(read.error.substr(0, read.error.find(", not a")) + ", not an input script");
    case FileRead::Status::Missing:
        return fail("cannot read the input script");
    case FileRead::Status::Unreadable:
    case FileRead::Status::TooLarge:
        break;
    }
    return fail("cannot read the input script: " + read.error);
}

void InputScript::Step(Engine& engine, PlatformEvents& events) {
    // The run's clock, not game time: a script must be able to press Escape again while paused.
    StepAt(engine.Time().runTime, events);
}

// Call once per frame with a time that does not go back. A tap due at 1.0 is pressed in the first
// step at or after 1.0 and released in the next, however soon that comes.
void InputScript::StepAt(double now, PlatformEvents& events) {
    // Presses and drags already under way move on first: a press never ends in the frame it began.
    // Those that end are dropped in one pass, kept ones closing up behind them in order: erasing
    // each from the middle cost a frame of a million same-moment taps minutes.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _running.size(); ++i) {
        // This refers to the slot that may be moved from below, so it must not be used after the
        // move.
        const ScriptAction& a = _running[i];
        const bool finger = a.type == ScriptActionType::FingerTap || a.type == ScriptActionType::FingerDrag;
        bool done = true;
        switch (a.type) {
        case ScriptActionType::Tap:
        case ScriptActionType::FingerTap:
            PushPointer(events, finger, 2, a.x, a.y);
            break;
        case ScriptActionType::Drag:
        case ScriptActionType::FingerDrag: {
            // A drag from x 100 to 300 starting at 2.0 for 0.5 s is, at 2.25, at fraction 0.5 and
            // x 200. A zero duration counts as complete, which avoids the division.
            const double f = a.durationSeconds <= 0.0
                                 ? 1.0
                                 : std::clamp((now - a.atSeconds) / a.durationSeconds, 0.0, 1.0);
            // Rounding can leave the fraction a hair under 1; the end then takes the exact target
            // instead of an interpolated point.
            const bool end = f >= 1.0 - TimeTolerance;
            const float x = end ? a.toX : a.x + (a.toX - a.x) * static_cast<float>(f);
            const float y = end ? a.toY : a.y + (a.toY - a.y) * static_cast<float>(f);
            // The final move goes out before the release, so the pointer has reached the target
            // when it lifts.
            PushPointer(events, finger, 1, x, y);
            if (end) {
                PushPointer(events, finger, 2, x, y);
            }
            done = end;
            break;
        }
        case ScriptActionType::Key:
            PushKey(events, PlatformEventType::KeyUp, a.key);
            break;
        // Text is never put in the running list, since its single event completes it.
        case ScriptActionType::Text:
            break;
        }
        if (!done) {
            if (kept != i) {
                _running[kept] = std::move(_running[i]);
            }
            ++kept;
        }
    }
    _running.resize(kept);
    // A slow frame skips nothing: all actions due by now start in this step, in order. A short
    // drag that is already over still gets its press here and its move and release in the next
    // step.
    for (; _next < _actions.size() && _actions[_next].atSeconds <= now + TimeTolerance; ++_next) {
        const ScriptAction& a = _actions[_next];
        switch (a.type) {
        case ScriptActionType::Tap:
        case ScriptActionType::Drag:
        case ScriptActionType::FingerTap:
        case ScriptActionType::FingerDrag:
            PushPointer(events,
                        a.type == ScriptActionType::FingerTap || a.type == ScriptActionType::FingerDrag, 0,
                        a.x, a.y);
            // A copy, because StepAt moves entries about within the running list while the
            // script's own list stays whole.
            _running.push_back(a);
            break;
        case ScriptActionType::Text: {
            PlatformEvent e;
            e.type = PlatformEventType::TextInput;
            e.text = a.text;
            events.Push(std::move(e));
            break;
        }
        case ScriptActionType::Key:
            PushKey(events, PlatformEventType::KeyDown, a.key);
            _running.push_back(a);
            break;
        }
    }
}

} // namespace engine
