#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

// An animation controller: named bool and trigger parameters that drive its clips.
// Switched off (SetEnabled(false)) it stops moving anything; parameters still take values.
class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value) { _bools[std::string(name)] = value; }
    bool GetBool(std::string_view name) const {
        auto it = _bools.find(name);
        return it != _bools.end() && it->second;
    }
    // A trigger stays set until a transition consumes it (or ResetTrigger).
    void SetTrigger(std::string_view name) { _triggers[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { _triggers[std::string(name)] = false; }
    bool IsTriggerSet(std::string_view name) const {
        auto it = _triggers.find(name);
        return it != _triggers.end() && it->second;
    }
    // Clears the trigger and says whether it was set.
    bool ConsumeTrigger(std::string_view name) {
        auto it = _triggers.find(name);
        if (it == _triggers.end() || !it->second) {
            return false;
        }
        it->second = false;
        return true;
    }

private:
    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, bool, std::less<>> _triggers;
};

} // namespace engine
