#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <string>
#include <vector>

// Keeps the player's progress: the level counter "CurrentLevel" of the preference store.
class LevelManager : public engine::Component {
public:
    // The level manager of the running scene; set at creation, replaced by a later one.
    static engine::WeakRef<LevelManager> Instance;

    // The stored level counter, 0 when absent.
    int GetCurrentLevel() const;

protected:
    void OnCreate() override;

private:
    std::vector<std::string> _levels;
};
