#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

class LevelManager;

// The start scene's way out: after _time seconds it fades to "Name" when no player name is
// stored, else on to the next level. It decides once.
class SceneTransition : public engine::Component {
public:
    // Seconds to wait before leaving.
    float _time = 0.0f;
    // Required: the start scene's level manager.
    engine::WeakRef<LevelManager> _levelManager;

protected:
    void OnFrame() override;

private:
    float _timer = 0.0f;
    bool _load = false;
};
