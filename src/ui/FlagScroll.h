#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

// Turns a horizontal swipe of the first touch (a mouse drag counts as one) into a glide of the
// flag strip by one flag: left moves to the next flag, right to the previous, within 0..4. The
// Right and Left arrow keys start the same glides as a swipe left and a swipe right. What comes
// during a glide is queued, not lost: arrow presses, and a fling, which carries the strip as many
// flags as the finger travelled flags' widths before it let go. A tap on a flag glides to it.
class FlagScroll : public engine::Component {
public:
    static constexpr std::int32_t LastIndex = 4;
    static constexpr float SwipeThresholdPixels = 5.0f;
    static constexpr float LimitMarginPixels = 50.0f;

    // The strip: flags side by side along its local x; moved through its local position.
    engine::WeakRef<engine::SceneObject> _panel;
    // Strip units between neighbouring flags; one glide moves the strip exactly this far.
    float _flagSize = 150.0f;
    // Glide speed, strip units per second.
    float _speed = 150.0f;
    // Touches not more than 50 screen pixels above this marker's y are ignored.
    engine::WeakRef<engine::SceneObject> _limitTransform;

    std::int32_t Index() const { return _index; }
    bool Moving() const { return _move; }
    // Where the strip comes to rest once the queued glides are done.
    std::int32_t Destination() const { return _index + _queued; }
    // Queues steps flags on (negative: back), kept within 0..4; the glides start from the next frame
    // step (at once when idle).
    void Queue(std::int32_t steps);
    // Puts the strip at rest on the flag at index (kept within 0..4) at once, with no glide: the
    // screen opening on a flag chosen before. Before the first layout too.
    void RestAt(std::int32_t index);

protected:
    void OnFrame() override;

private:
    // dx > 0: the finger moved right, towards the previous flag. Ignored past either end.
    void StartGlide(float dx);
    void Glide();
    void StartQueued();
    void ReadTouch();
    void ReadKeys();
    // The index of the strip's flag under a screen point, or -1.
    std::int32_t FlagAt(glm::vec2 screenPoint);

    glm::vec2 _pressPos{0.0f};
    glm::vec3 _direction{0.0f};
    bool _move = false;
    glm::vec3 _pos{0.0f};
    std::int32_t _index = 0;
    // Flags still to glide past after the current glide (+: on, -: back).
    std::int32_t _queued = 0;
    // The touch has not moved 5 pixels from where it began: its release is a tap.
    bool _tapping = false;
    // The touch started a glide: its release may fling further.
    bool _swiped = false;
    // Glides the current touch has started.
    int _touchGlides = 0;
};
