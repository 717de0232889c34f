/*
 * Moves the flag strip one flag at a time from touch or arrow keys. While idle, OnFrame reads
 * input and StartGlide fixes the direction, target and new index; while moving, Glide advances the
 * strip and input is not read, so a glide cannot be redirected halfway.
 */
#include "ui/FlagScroll.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float ArrivedDistance = 0.1f;

// Vectors shorter than 1e-5 become zero instead of being divided by a length near zero.
glm::vec3 NormalisedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length < 1e-5f ? glm::vec3(0.0f) : v / length;
}

} // namespace

void FlagScroll::OnFrame() {
    if (!_move) {
        const engine::Input& input = GetEngine().GetInput();
        if (input.TouchCount() > 0) {
            const engine::Touch& touch = input.GetTouch(0);
            if (touch.position.y > _limitTransform->Position().y + LimitMarginPixels) {
                if (touch.phase == engine::TouchPhase::Began) {
                    _pressPos = touch.position;
                } else if (touch.phase == engine::TouchPhase::Moved) {
                    const float dx = touch.position.x - _pressPos.x;
                    GetEngine().GetLog().Info(std::to_string(dx));
                    if (std::abs(dx) >= SwipeThresholdPixels) {
                        StartGlide(dx);
                    }
                }
            }
        } else if (input.KeyPressed(engine::Key::Right) != input.KeyPressed(engine::Key::Left)) {
            // Right shows the next flag, as a swipe to the left does.
            StartGlide(input.KeyPressed(engine::Key::Right) ? -1.0f : 1.0f);
        }
    }
    // Tested again rather than as an else, so a glide started above already moves in this frame.
    if (_move) {
        Glide();
    }
}

// With index 1, the strip at x = -150 and dx = -12, step is 1, the target x is -300 and the index
// becomes 2. At index 0 a positive dx gives c = -1 and no glide starts.
void FlagScroll::StartGlide(float dx) {
    const glm::vec3 local = _panel->LocalPosition();
    const std::int32_t step = dx > 0.0f ? -1 : 1;
    const glm::vec3 direction(dx > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    _direction = direction;
    _pos = local + direction * _flagSize;
    const std::int32_t c = _index + step;
    GetEngine().GetLog().Info(std::to_string(c));
    if (c < 0 || c > LastIndex) {
        return;
    }
    _index = c;
    _move = true;
}

void FlagScroll::Glide() {
    engine::SceneObject& panel = *_panel;
    panel.SetLocalPosition(panel.LocalPosition() + _direction * DeltaTime() * _speed);
    const glm::vec3 now = panel.LocalPosition();
    const glm::vec3 towards = NormalisedOrZero(_pos - now);
    // While the target lies ahead both unit vectors agree and off is about zero. Once passed they
    // are opposite, so the squared length is about 4; the small tolerance absorbs rounding.
    const glm::vec3 off = towards - _direction;
    // Reached, or carried past the target: rest exactly on it.
    if (glm::distance(now, _pos) < ArrivedDistance || glm::dot(off, off) >= 1e-10f) {
        panel.SetLocalPosition(_pos);
        _move = false;
    }
}
