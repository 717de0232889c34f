#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a clip track moves on its target object.
enum class AnimProperty {
    LocalPosition, // x, y, z
    LocalRotation, // Euler degrees x, y, z (z, then x, then y)
    LocalScale,    // x, y, z
    Colour,        // r, g, b, a of the target's TextLabel and PictureWidget
    Alpha,         // x: the target's UiRect group alpha, or else its label's / picture's alpha
    Active         // x >= 0.5: the target object is active
};

enum class Ease { Linear, SmoothStep, EaseOut, EaseOutBack };

struct AnimKey {
    float time = 0.0f; // seconds from the clip's start
    glm::vec4 value{0.0f};
};

// Keys sorted by time; values between keys are eased, before the first and after the last held.
struct AnimTrack {
    std::string target; // child path from the animator's object ("Panel/Title"); "" is the object itself
    AnimProperty property = AnimProperty::LocalPosition;
    std::vector<AnimKey> keys;
    Ease ease = Ease::Linear;
};

struct AnimClip {
    float duration = 0.0f; // seconds; the clip has ended once its state has played this long
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

enum class ConditionKind { Trigger, BoolTrue, BoolFalse };

struct AnimCondition {
    ConditionKind kind = ConditionKind::Trigger;
    std::string parameter;
};

// A transition fires when all its conditions hold (and, with onClipEnd, once the clip has ended).
// Its triggers are consumed when it fires. from "" means from any state (checked first); a
// transition to the state it leaves restarts it unless restart is false, when it only consumes.
struct AnimTransition {
    std::string from;
    std::string to;
    std::vector<AnimCondition> conditions;
    bool onClipEnd = false;
    bool restart = true;
};

struct AnimState {
    std::string name;
    AnimClip clip;
};

// A controller's states and transitions; the first state is the entry state. Shared between
// every animator made from one template.
struct AnimatorGraph {
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;

    const AnimState* FindState(const std::string& name) const {
        for (const AnimState& state : states) {
            if (state.name == name) {
                return &state;
            }
        }
        return nullptr;
    }
};

// Compact builders for scene code.
inline AnimCondition Trigger(std::string name) {
    return {ConditionKind::Trigger, std::move(name)};
}
inline AnimCondition IfBool(std::string name, bool value = true) {
    return {value ? ConditionKind::BoolTrue : ConditionKind::BoolFalse, std::move(name)};
}
// A two-key track from `from` at 0 s to `to` at durationSeconds.
inline AnimTrack Tween(std::string target, AnimProperty property, glm::vec4 from, glm::vec4 to,
                       float durationSeconds, Ease ease = Ease::SmoothStep) {
    return {std::move(target), property, {{0.0f, from}, {durationSeconds, to}}, ease};
}
// A track holding one value for the whole clip (e.g. switching an object on).
inline AnimTrack Hold(std::string target, AnimProperty property, glm::vec4 value) {
    return {std::move(target), property, {{0.0f, value}}, Ease::Linear};
}

using AnimatorGraphPtr = std::shared_ptr<const AnimatorGraph>;

} // namespace engine
