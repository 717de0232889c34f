#pragma once

#include "engine/input/InputSource.h"
#include "engine/platform/PlatformEvents.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

enum class ScriptActionType { Tap, Drag, FingerTap, FingerDrag, Text, Key };

// One line of an input script: what to do once the run's clock (FrameTime::runTime, which is game
// time until the game is first paused) reaches atSeconds. Positions are window points, origin top
// left, y down (the mouse's space).
struct ScriptAction {
    double atSeconds = 0.0;
    ScriptActionType type = ScriptActionType::Tap;
    float x = 0.0f;
    float y = 0.0f;
    float toX = 0.0f; // drags: where the pointer is lifted
    float toY = 0.0f;
    double durationSeconds = 0.0; // drags
    std::string text;             // text: UTF-8 to type
    Key key = Key::Other;         // key: pressed, released the frame after
    int line = 0;                 // where it was written, for messages

    friend bool operator==(const ScriptAction&, const ScriptAction&) = default;
};

struct InputScriptParse {
    std::vector<ScriptAction> actions; // in order of time (lines of equal time keep their order)
    std::string error;                 // "file:line: what is wrong"; empty when the script is good

    bool Ok() const { return error.empty(); }
};

// Reads a script, one action per line: "SECONDS VERB ARGS..."; '#' starts a comment line.
//   1.5 tap X Y                      mouse press and release (released the frame after)
//   2.0 drag X1 Y1 X2 Y2 SECONDS     mouse press at 1, moves each frame, release at 2
//   2.0 finger-tap X Y / finger-drag X1 Y1 X2 Y2 SECONDS   the same with a finger
//   3.0 text Zoë                     types everything after the single space following "text"
//   3.5 key Return                   presses and releases a key (names: KeyFromName)
InputScriptParse ParseInputScript(std::string_view content, std::string_view fileName);
// The same, read from a file of at most MaxInputScriptBytes, or a named pipe (written within a few
// seconds); anything else (a folder, a device), a read error or a larger file is an error
// "file: what is wrong".
InputScriptParse LoadInputScript(const std::filesystem::path& file);
// Hundreds of thousands of actions; far more than any script of a level.
inline constexpr std::uint64_t MaxInputScriptBytes = 16u << 20;

// The key of a script name ("Return", "Left", "7", ...), or false for an unknown name.
bool KeyFromName(std::string_view name, Key& key);

// Replays a script into the frame's platform events, as the window would deliver a player's
// input: an input source of the engine (Engine::AddInputSource), stepped at the run's time.
class InputScript final : public InputSource {
public:
    explicit InputScript(std::vector<ScriptAction> actions) : _actions(std::move(actions)) {}

    void Step(Engine& engine, PlatformEvents& events) override;
    // Pushes the events due at the run's time now (seconds) into events. Finger positions are
    // normalised by the window size events holds, the form in which fingers arrive.
    void StepAt(double now, PlatformEvents& events);
    // Every action has started and every press has been released.
    bool Finished() const { return _next == _actions.size() && _running.empty(); }

private:
    std::vector<ScriptAction> _actions;
    std::size_t _next = 0;
    std::vector<ScriptAction> _running; // presses to release, drags under way
};

} // namespace engine
