#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <string>
#include <vector>

// Keeps the player's progress as the level counter "CurrentLevel" of the preference store,
// picks the next level scene by a fixed cycle, loads scenes through the screen fader and starts
// the music of a level scene. Every scene that moves on to another carries one.
class LevelManager : public engine::Component {
public:
    // The level manager of the running scene; set at creation, replaced by a later one.
    static engine::WeakRef<LevelManager> Instance;

    // Far more level loads than a player can make; keeps counter + 1 and the skill sums in range.
    static constexpr int MaxLevelCounter = 1'000'000'000;

    // The stored level counter, 0 when absent. A stored value below 0 or above MaxLevelCounter
    // cannot come from the game: it reads as 0 (logged once per level manager).
    int GetCurrentLevel() const;
    // As LoadNextLevel(0.2).
    void LoadNextLevel();
    // Adds one to the counter and fades over durationSeconds to the level at (counter mod the
    // number of levels).
    // Returns at once; every call advances the counter, even during a fade.
    void LoadNextLevel(float durationSeconds);
    // Fades over 1 s to the active scene again; the counter stays.
    void RestartLevel();
    // Fades over durationSeconds to "Name"; the counter stays.
    void LoadNameScene(float durationSeconds);

    const std::vector<std::string>& Levels() const { return _levels; }
    // The stored counter from which the next load picks level index of count (0 <= index < count):
    // how a script starts a returning player on the level it wants.
    static int CounterBefore(int index, int count) { return (index + count - 1) % count; }

protected:
    void OnCreate() override;

private:
    void FadeTo(const std::string& scene, float durationSeconds);
    void PlaySceneMusic();

    std::vector<std::string> _levels;
    mutable bool _reportedAbsurdCounter = false;
};
