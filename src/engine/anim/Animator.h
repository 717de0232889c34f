#pragma once

#include "engine/anim/AnimatorGraph.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

// An animation controller: named bool and trigger parameters that drive its clips.
// Switched off (SetEnabled(false)) it stops moving anything; parameters still take values.
// It plays the state machine of its graph, advanced by the engine's animation step.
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

    // The state machine to play; it starts in the graph's first state at the next advance.
    void SetGraph(AnimatorGraphPtr graph);
    const AnimatorGraph* Graph() const { return _graph.get(); }
    // "" before the first advance or without a graph.
    const std::string& CurrentState() const { return _state; }
    // Seconds played in the current state.
    float StateTime() const { return _stateTime; }

    // One step: takes at most one transition, then plays the current state's clip on by dt.
    void Advance(float deltaSeconds);

private:
    void Enter(const AnimState& state);
    bool ConditionsHold(const AnimTransition& transition) const;
    void Apply(const AnimClip& clip, float time);
    SceneObject* ResolveTarget(std::size_t track, const std::string& path);

    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, bool, std::less<>> _triggers;
    AnimatorGraphPtr _graph;
    const AnimState* _current = nullptr;
    std::string _state;
    float _stateTime = 0.0f;
    std::vector<WeakRef<SceneObject>> _targets; // per track of the current clip, resolved on entry
    // Per track: the angles a rotation track last set and the local rotation they left. The same
    // angles onto that same rotation would change nothing, and a pose held is set every frame.
    struct RotationSet {
        glm::vec3 degrees{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool valid = false;
    };
    std::vector<RotationSet> _rotationsSet;
};

} // namespace engine
