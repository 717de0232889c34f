/*
 * Slides the flag strip from flag to flag. Each frame reads the touch, then the keys, starts a
 * queued glide if the strip is idle, and last moves the glide under way, so input that starts a
 * glide moves the strip in the same frame. _index is the flag the strip rests on or is gliding to,
 * and _queued the signed steps still to come; their sum is the destination that new steps are
 * added to. StartGlide works from the strip's present position, so it is called only while no
 * glide runs.
 */
#include "ui/FlagScroll.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float ArrivedDistance = 0.1f;

// A vector too short to have a usable direction gives zero, which avoids dividing by almost
// nothing.
glm::vec3 NormalisedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length < 1e-5f ? glm::vec3(0.0f) : v / length;
}

} // namespace

void FlagScroll::OnFrame() {
    ReadTouch();
    ReadKeys();
    if (!_move) {
        StartQueued();
    }
    if (_move) {
        Glide();
    }
}

void FlagScroll::ReadTouch() {
    const engine::Input& input = GetEngine().GetInput();
    if (input.TouchCount() == 0) {
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    const bool above = touch.position.y > _limitTransform->Position().y + LimitMarginPixels;
    // The release is handled before the return for a running glide below, because the swipe's own
    // glide may still be moving when the finger lifts.
    if (touch.phase == engine::TouchPhase::Ended && (_tapping || _swiped)) {
        const float dx = touch.position.x - _pressPos.x;
        if (_tapping && std::abs(dx) < SwipeThresholdPixels) {
            if (const std::int32_t flag = FlagAt(touch.position); flag >= 0) {
                // Measured from the destination, so the tapped flag replaces what was queued: at
                // index 1 with 2 queued, a tap on flag 0 asks for -3 steps and leaves _queued at
                // -1.
                Queue(flag - Destination());
            }
        } else if (_swiped) {
            // A fling as long as n flags (to the nearest) carries the strip n flags in all,
            // counting the glides this touch has already made.
            const float flagPixels = _flagSize * std::abs(_panel->LossyScale().x);
            // With flags 150 pixels apart on screen, 400 pixels of travel is 2.67 flags, rounded
            // to 3; one glide already made leaves 2 to queue.
            const int flung =
                flagPixels > 0.0f ? static_cast<int>(std::lround(std::abs(dx) / flagPixels)) : 0;
            const int extra = flung - _touchGlides;
            if (extra > 0) {
                Queue(dx > 0.0f ? -extra : extra);
            }
        }
    }
    // Any other phase means the touch is over; the marks are cleared only after the release above
    // has used them.
    if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved &&
        touch.phase != engine::TouchPhase::Stationary) {
        _tapping = false;
        _swiped = false;
    }
    if (_move || !above) {
        // A press that drifts this far during a glide is no longer a tap, though it starts no
        // glide of its own while that one runs.
        if (_move && touch.phase == engine::TouchPhase::Moved &&
            std::abs(touch.position.x - _pressPos.x) >= SwipeThresholdPixels) {
            _tapping = false;
        }
        return;
    }
    if (touch.phase == engine::TouchPhase::Began) {
        _pressPos = touch.position;
        _tapping = true;
        _swiped = false;
        _touchGlides = 0;
    } else if (touch.phase == engine::TouchPhase::Moved) {
        const float dx = touch.position.x - _pressPos.x;
        GetEngine().GetLog().Info(std::to_string(dx));
        if (std::abs(dx) >= SwipeThresholdPixels) {
            _tapping = false;
            _swiped = true;
            // A swipe takes over from anything still queued.
            _queued = 0;
            // _pressPos stays where the touch began, so a finger still moving when this glide ends
            // starts another; the count lets the release subtract them all.
            ++_touchGlides;
            StartGlide(dx);
        }
    }
}

void FlagScroll::ReadKeys() {
    const engine::Input& input = GetEngine().GetInput();
    // Both arrows pressed in one frame cancel out, and a touch on the screen silences the keys.
    if (input.KeyPressed(engine::Key::Right) == input.KeyPressed(engine::Key::Left) ||
        input.TouchCount() > 0) {
        return;
    }
    const bool next = input.KeyPressed(engine::Key::Right);
    if (!_move && _queued == 0) {
        // Right shows the next flag, as a swipe to the left does.
        StartGlide(next ? -1.0f : 1.0f);
    } else {
        Queue(next ? 1 : -1);
    }
}

void FlagScroll::StartQueued() {
    if (_queued == 0) {
        return;
    }
    // dx < 0 is a swipe to the left: the next flag.
    const std::int32_t step = _queued > 0 ? 1 : -1;
    // Taken off the queue as StartGlide moves _index by the same step, so Destination does not
    // change.
    _queued -= step;
    StartGlide(step > 0 ? -1.0f : 1.0f);
}

void FlagScroll::Queue(std::int32_t steps) {
    // At index 3 with nothing queued, 3 steps on would be 6, clamped to 4, so one step is queued.
    // Steps the other way cancel queued ones first.
    const std::int32_t destination = std::clamp(Destination() + steps, 0, LastIndex);
    _queued = destination - _index;
}

void FlagScroll::RestAt(std::int32_t index) {
    engine::SceneObject* strip = _panel.Get();
    if (strip == nullptr) {
        return;
    }
    // From index 0 to 3 with flags 150 apart, the strip shifts by -450.
    const std::int32_t target = std::clamp(index, 0, LastIndex);
    // The next flag lies one flag's width further left, as a glide to it leaves the strip.
    const float shift = -static_cast<float>(target - _index) * _flagSize;
    if (engine::UiRect* rect = strip->GetComponent<engine::UiRect>()) {
        // Through the rect, which places the strip from its anchored position until laid out.
        rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(shift, 0.0f));
    } else {
        strip->SetLocalPosition(strip->LocalPosition() + glm::vec3(shift, 0.0f, 0.0f));
    }
    _index = target;
    _move = false;
    _queued = 0;
}

std::int32_t FlagScroll::FlagAt(glm::vec2 screenPoint) {
    engine::SceneObject* strip = _panel.Get();
    if (strip == nullptr) {
        return -1;
    }
    for (const engine::UiHit& hit : engine::RaycastUi(GetScene(), screenPoint)) {
        const engine::SceneObject* object = hit.object.Get();
        // Only a direct child of the strip counts as a flag, and its place among the children is
        // its index, so child order must be flag order.
        if (object == nullptr || object->Parent() != strip) {
            continue;
        }
        const auto& flags = strip->Children();
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i] == object) {
                return static_cast<std::int32_t>(i);
            }
        }
    }
    return -1;
}

void FlagScroll::StartGlide(float dx) {
    const glm::vec3 local = _panel->LocalPosition();
    const std::int32_t step = dx > 0.0f ? -1 : 1;
    const glm::vec3 direction(dx > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    _direction = direction;
    _pos = local + direction * _flagSize;
    const std::int32_t c = _index + step;
    GetEngine().GetLog().Info(std::to_string(c));
    // Past either end _index and _move stay as they were, so the strip does not move.
    if (c < 0 || c > LastIndex) {
        return;
    }
    // Advanced when the glide starts, not when it ends, so steps queued meanwhile count from the
    // flag being approached.
    _index = c;
    _move = true;
}

void FlagScroll::Glide() {
    engine::SceneObject& panel = *_panel;
    panel.SetLocalPosition(panel.LocalPosition() + _direction * DeltaTime() * _speed);
    const glm::vec3 now = panel.LocalPosition();
    const glm::vec3 towards = NormalisedOrZero(_pos - now);
    const glm::vec3 off = towards - _direction;
    // Reached, or carried past the target: rest exactly on it.
    if (glm::distance(now, _pos) < ArrivedDistance || glm::dot(off, off) >= 1e-10f) {
        panel.SetLocalPosition(_pos);
        _move = false;
        // The next queued glide follows on from here, without a frame's pause.
        StartQueued();
    }
}
