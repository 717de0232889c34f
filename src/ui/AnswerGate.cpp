/*
 * Copies the animator's state onto the buttons every frame, overwriting interactable set
 * elsewhere.
 */
#include "ui/AnswerGate.h"

bool AnswerGate::AnswersTaken() const {
    const engine::Animator* animator = _animator.Get();
    // A missing animator counts as closed.
    return animator != nullptr && animator->CurrentState() == "Open";
}

void AnswerGate::Refresh() {
    const bool taken = AnswersTaken();
    for (const engine::WeakRef<engine::Button>& button : _buttons) {
        if (engine::Button* b = button.Get()) {
            b->interactable = taken;
        }
    }
}
