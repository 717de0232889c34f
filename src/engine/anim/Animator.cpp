/*
 * Plays a graph of states, each with a clip of keyed tracks, on the animator's object and its
 * children. Each Advance picks at most one transition from the bools and triggers, moves the
 * state's clock on, then samples the tracks and writes the values to their targets. Enter sets up
 * the per-track caches that Apply and ResolveTarget index by track number, so they must match the
 * current clip's tracks in count and order.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>

namespace engine {

namespace {

// Maps progress from 0 to 1 onto eased progress. EaseOutBack passes the end value and comes back:
// at 0.5 it gives about 1.09, at 1 exactly 1.
float Eased(Ease ease, float u) {
    switch (ease) {
    case Ease::Linear:
        return u;
    case Ease::SmoothStep:
        return u * u * (3.0f - 2.0f * u);
    case Ease::EaseOut:
        return 1.0f - (1.0f - u) * (1.0f - u);
    case Ease::EaseOutBack: {
        constexpr float c1 = 1.70158f;
        constexpr float c3 = c1 + 1.0f;
        const float v = u - 1.0f;
        return 1.0f + c3 * v * v * v + c1 * v * v;
    }
    }
    return u;
}

// Needs at least one key, which Apply checks. The two early returns also guarantee that the search
// below finds a key on either side of the time.
glm::vec4 Sample(const AnimTrack& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key later than the time. With keys at 0 and 2 seconds, time 0.5 gives u =
    // 0.25, which SmoothStep turns into about 0.16. Two inner keys at the same time make a jump,
    // since the later one is taken from that moment on.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& key) { return t < key.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, Eased(track.ease, u));
}

Colour ToColour(glm::vec4 v) {
    return {v.r, v.g, v.b, v.a};
}

} // namespace

void Animator::SetGraph(AnimatorGraphPtr graph) {
    _graph = std::move(graph);
    // Points into the old graph's states, so it must not outlive that graph. Bools and triggers
    // are kept and apply to the new graph.
    _current = nullptr;
    _state.clear();
    _stateTime = 0.0f;
    _targets.clear();
    _rotationsSet.clear();
}

// Only looks at triggers without consuming them, so a transition that is only partly met does not
// use one up. An empty list of conditions holds.
bool Animator::ConditionsHold(const AnimTransition& transition) const {
    for (const AnimCondition& condition : transition.conditions) {
        const bool holds = condition.kind == ConditionKind::Trigger    ? IsTriggerSet(condition.parameter)
                           : condition.kind == ConditionKind::BoolTrue ? GetBool(condition.parameter)
                                                                       : !GetBool(condition.parameter);
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::Enter(const AnimState& state) {
    _current = &state;
    _state = state.name;
    _stateTime = 0.0f;
    // Sized afresh even when the same state restarts, so targets are looked up again and rotations
    // set again.
    _targets.assign(state.clip.tracks.size(), WeakRef<SceneObject>());
    _rotationsSet.assign(state.clip.tracks.size(), RotationSet{});
}

SceneObject* Animator::ResolveTarget(std::size_t track, const std::string& path) {
    if (SceneObject* cached = _targets[track].Get()) {
        return cached;
    }
    SceneObject* object = &Object();
    std::size_t start = 0;
    // Walks down one name at a time: "Panel/Title" looks for "Panel", then for "Title" under it.
    // An empty path skips the loop and yields the animator's own object. A child not found is
    // looked for again at the next step, so it may appear later.
    while (object != nullptr && start < path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        object = object->FindChild(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    _targets[track] = object;
    return object;
}

void Animator::Apply(const AnimClip& clip, float time) {
    // A looping clip of 2 seconds at time 5 is sampled at 1. Other clips keep the raw time, and
    // Sample holds the last key past the end.
    const float t = clip.loop && clip.duration > 0.0f ? std::fmod(time, clip.duration) : time;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        SceneObject* target = track.keys.empty() ? nullptr : ResolveTarget(i, track.target);
        if (target == nullptr) {
            continue;
        }
        const glm::vec4 v = Sample(track, t);
        switch (track.property) {
        case AnimProperty::LocalPosition:
            target->SetLocalPosition(glm::vec3(v));
            break;
        case AnimProperty::LocalRotation: {
            const glm::vec3 degrees(v);
            RotationSet& set = _rotationsSet[i];
            const glm::quat now = target->LocalRotation();
            // Both must match bit for bit: if something else has turned the object since, the
            // angles are set again.
            if (set.valid && std::memcmp(&set.degrees, &degrees, sizeof(degrees)) == 0 &&
                std::memcmp(&set.rotation, &now, sizeof(now)) == 0) {
                break;
            }
            target->SetLocalEulerAngles(degrees);
            set = {degrees, target->LocalRotation(), true};
            break;
        }
        case AnimProperty::LocalScale:
            target->SetLocalScale(glm::vec3(v));
            break;
        case AnimProperty::Colour:
            if (auto* label = target->GetComponent<TextLabel>()) {
                label->SetTextColour(ToColour(v));
            }
            if (auto* picture = target->GetComponent<PictureWidget>()) {
                picture->SetTint(ToColour(v));
            }
            break;
        case AnimProperty::Alpha:
            if (auto* rect = target->GetComponent<UiRect>()) {
                rect->alpha = v.x;
            } else {
                if (auto* label = target->GetComponent<TextLabel>()) {
                    // Replaces the alpha alone. Tracks run in list order, so a Colour track later
                    // in the clip overwrites it.
                    Colour c = label->TextColour();
                    c.a = v.x;
                    label->SetTextColour(c);
                }
                if (auto* picture = target->GetComponent<PictureWidget>()) {
                    Colour c = picture->Tint();
                    c.a = v.x;
                    picture->SetTint(c);
                }
            }
            break;
        case AnimProperty::Active:
            // Calls SetActive only on a change, since a held track comes by here at every step.
            if (target->ActiveSelf() != (v.x >= 0.5f)) {
                target->SetActive(v.x >= 0.5f);
            }
            break;
        }
    }
}

void Animator::Advance(float deltaSeconds) {
    if (!_graph || _graph->states.empty()) {
        return;
    }
    if (_current == nullptr) {
        // The first step takes no transition; a trigger set beforehand waits for the next one.
        Enter(_graph->states.front());
    } else {
        // Judged on the time before this step, so a clip's final pose is applied once before an
        // onClipEnd transition leaves it. A looping clip counts as ended after its first round, as
        // the state's clock does not wrap.
        const bool ended = _stateTime >= _current->clip.duration;
        // Any-state transitions first, then the current state's, each list in declared order.
        bool done = false;
        for (int pass = 0; pass < 2 && !done; ++pass) {
            for (const AnimTransition& transition : _graph->transitions) {
                const bool fromHere = pass == 0 ? transition.from.empty() : transition.from == _state;
                if (!fromHere || (transition.onClipEnd && !ended) || !ConditionsHold(transition)) {
                    continue;
                }
                const AnimState* target = _graph->FindState(transition.to);
                // An any-state transition never re-enters the state it would leave; a bool
                // condition would otherwise restart it every frame.
                if (target == nullptr || (pass == 0 && target == _current)) {
                    continue;
                }
                // Consumed only once the transition is sure to fire; those passed over above leave
                // their triggers set.
                for (const AnimCondition& condition : transition.conditions) {
                    if (condition.kind == ConditionKind::Trigger) {
                        ConsumeTrigger(condition.parameter);
                    }
                }
                if (target != _current || transition.restart) {
                    Enter(*target);
                }
                done = true;
                break;
            }
        }
    }
    // Runs after the transition, so a state just entered is first shown one step into its clip,
    // not at time 0.
    _stateTime += deltaSeconds;
    Apply(_current->clip, _stateTime);
}

} // namespace engine
