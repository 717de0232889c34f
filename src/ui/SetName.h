#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <string_view>

class LevelManager;
class Logger;

namespace engine {
class InputField;
class SceneObject;
} // namespace engine

// The confirm button's handler on the name screen: takes a name of at least 3 UTF-16 code units
// once the white space around it is trimmed (and stores it trimmed), counting only characters that
// draw something (DrawnLength), and the flag picture under the marker, stores both in one write and
// loads the next level, once: a second
// confirm before the level opens (Enter, then a tap) would advance the counter again and skip it.
class SetName : public engine::Component {
public:
    static constexpr std::size_t MinimumNameLength = 3;

    engine::WeakRef<LevelManager> _levelManager;
    // Marker over the selection slot; its world x and y are a screen point (origin bottom left).
    engine::WeakRef<engine::SceneObject> _rayTarget;
    engine::WeakRef<engine::InputField> _input;
    engine::WeakRef<Logger> _logger; // optional

    void OnButtonClick();
    // Whether a typed text makes a name the button takes.
    static bool Acceptable(std::string_view typed);
    // Confirms refused for a too-short name so far (the screen shows the rule as the reason).
    int Refusals() const { return _refusals; }

private:
    bool _confirmed = false;
    int _refusals = 0;
};
