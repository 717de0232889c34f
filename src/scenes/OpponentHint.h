#pragma once

#include "contestants/AI.h"
#include "contestants/Character.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "ui/QuestionViewer.h"

// Fills the panel's answer area on an opponent's turn, while the answer slots are switched off,
// but only while that opponent thinks or shows its answer: once it falls there is no bubble left
// to watch.
class OpponentHint : public engine::Component {
public:
    engine::WeakRef<QuestionViewer> _viewer;
    // The first answer slot: hidden exactly while an opponent has the turn.
    engine::WeakRef<engine::SceneObject> _watched;
    engine::WeakRef<engine::SceneObject> _shown;

protected:
    void OnCreate() override { Follow(); }
    void OnFrame() override { Follow(); }

private:
    void Follow() {
        engine::SceneObject* shown = _shown.Get();
        if (shown == nullptr) {
            return;
        }
        const bool show = _watched && !_watched->ActiveSelf() && OpponentIsAnswering();
        if (shown->ActiveSelf() != show) {
            shown->SetActive(show);
        }
    }
    bool OpponentIsAnswering() const {
        const QuestionViewer* viewer = _viewer.Get();
        const Character* challenger = viewer != nullptr ? viewer->CurrentCharacter() : nullptr;
        const AI* ai = challenger != nullptr ? challenger->Object().GetComponent<AI>() : nullptr;
        return ai != nullptr && (ai->IsThinking() || ai->IsReacting());
    }
};
