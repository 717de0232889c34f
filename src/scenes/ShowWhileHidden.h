#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"

// Keeps its own object shown exactly while another object is hidden: a hint that fills the
// panel's answer area on an opponent's turn, when the answer slots are switched off.
class ShowWhileHidden : public engine::Component {
public:
    engine::WeakRef<engine::SceneObject> _watched;
    engine::WeakRef<engine::SceneObject> _shown;

protected:
    void OnCreate() override { Follow(); }
    void OnFrame() override { Follow(); }

private:
    void Follow() {
        if (_watched && _shown && _shown->ActiveSelf() == _watched->ActiveSelf()) {
            _shown->SetActive(!_watched->ActiveSelf());
        }
    }
};
