#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

class AnswerGate;
class QuestionViewer;

// Keys 1, 2 and 3 answer as the panel's three buttons do, through the same entry point, so the
// panel ignores a key exactly when it would ignore a tap; with a gate, only while it takes taps.
class AnswerKeys : public engine::Component {
public:
    // Set in the scene; without one, the viewer on the same object.
    engine::WeakRef<QuestionViewer> _viewer;
    // Optional: while it takes no answers (the panel still coming in), neither do the keys.
    engine::WeakRef<AnswerGate> _gate;

protected:
    void OnCreate() override;
    void OnFrame() override;
};
