#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"

#include <array>

// The answer buttons take taps only while the panel rests open: while it fades and slides in, a
// tap meant for the screen before (a second tap on "Play!") would answer a question not yet seen.
class AnswerGate : public engine::Component {
public:
    // The panel's controller; "Open" is its resting open state.
    engine::WeakRef<engine::Animator> _animator;
    std::array<engine::WeakRef<engine::Button>, 3> _buttons;

    // The panel is fully shown and still: answers may be given (by tap or key).
    bool AnswersTaken() const;

protected:
    void OnCreate() override { Refresh(); }
    void OnFrame() override { Refresh(); }

private:
    void Refresh();
};
