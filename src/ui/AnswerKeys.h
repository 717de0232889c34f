#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

class QuestionViewer;

// Keys 1, 2 and 3 answer as the panel's three buttons do, through the same entry point, so the
// panel ignores a key exactly when it would ignore a tap.
class AnswerKeys : public engine::Component {
public:
    // Set in the scene; without one, the viewer on the same object.
    engine::WeakRef<QuestionViewer> _viewer;

protected:
    void OnCreate() override;
    void OnFrame() override;
};
