/*
 * Polls the number keys each frame and passes a press to the viewer, provided the gate, if any, is
 * open.
 */
#include "ui/AnswerKeys.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "ui/AnswerGate.h"
#include "ui/QuestionViewer.h"

void AnswerKeys::OnCreate() {
    // A viewer set beforehand is kept.
    if (!_viewer) {
        _viewer = Object().GetComponent<QuestionViewer>();
    }
}

void AnswerKeys::OnFrame() {
    const engine::Input& input = GetEngine().GetInput();
    QuestionViewer* viewer = _viewer.Get();
    if (viewer == nullptr) {
        return;
    }
    if (const AnswerGate* gate = _gate.Get(); gate != nullptr && !gate->AnswersTaken()) {
        return;
    }
    // Slots count from 1, the array from 0: Num2 is keys[1] and answers 2.
    constexpr engine::Key keys[] = {engine::Key::Num1, engine::Key::Num2, engine::Key::Num3};
    for (int n = 1; n <= 3; ++n) {
        if (input.KeyPressed(keys[n - 1])) {
            viewer->OnAnwerClicked(n);
        }
    }
}
