/*
 * Chooses which scene comes next and remembers how far the run has got. The counter lives in the
 * preference store and is read afresh on each use, so it survives scene loads. Ordinary moves
 * clear the daily plan before fading and LoadDaily fills it, because the plan decides which random
 * stream the next level gets.
 */
#include "match/LevelManager.h"

#include "engine/core/Engine.h"
#include "match/DailyPlan.h"
#include "sound/SoundManager.h"

engine::WeakRef<LevelManager> LevelManager::Instance;

namespace {
constexpr const char* LevelCounterKey = "CurrentLevel";
} // namespace

int LevelManager::GetCurrentLevel() const {
    const int stored = GetEngine().Preferences().GetInt(LevelCounterKey, 0);
    if (stored >= 0 && stored <= MaxLevelCounter) {
        return stored;
    }
    // An out-of-range value stays in the store until LoadNextLevel overwrites it, so this flag
    // keeps repeated reads from repeating the warning.
    if (!_reportedAbsurdCounter) {
        _reportedAbsurdCounter = true;
        GetEngine().GetLog().Warning("The stored level counter " + std::to_string(stored) +
                                     " is out of range; counting from 0 again");
    }
    return 0;
}

void LevelManager::OnCreate() {
    Instance = this;
    // The order matters: the counter's remainder picks the entry. With just these three, counter 3
    // is LevelGate, 4 is LevelIce and 5 is LevelCatapul.
    _levels.insert(_levels.end(), {"LevelGate", "LevelIce", "LevelCatapul"});
    GetEngine().GetLog().Info("Level: " + std::to_string(GetCurrentLevel()));
    PlaySceneMusic();
}

void LevelManager::PlaySceneMusic() {
    struct Music {
        const char* scene;
        SoundType sound;
        float volume;
    };
    static constexpr Music musics[] = {
        {"LevelGate", SoundType::GateSceneMusic, 0.1f},
        {"LevelIce", SoundType::IceSceneMusic, 0.5f},
        {"LevelCatapul", SoundType::CatapulSceneMusic, 0.5f},
    };
    for (const Music& music : musics) {
        if (GetScene().Name() == music.scene) {
            SoundManager::PlaySound(GetScene(), music.sound, music.volume, true);
            return;
        }
    }
}

void LevelManager::LoadNextLevel() {
    LoadNextLevel(0.2f);
}

void LevelManager::LoadNextLevel(float durationSeconds) {
    if (_dailyPlan != nullptr) {
        _dailyPlan->Clear();
    }
    const int count = static_cast<int>(_levels.size());
    int counter = GetCurrentLevel() + 1;
    // Past the bound the counter would read back as 0 (level-0 skills): it steps back one whole
    // cycle instead, so it stays in range and the levels still come round in their order.
    if (counter > MaxLevelCounter) {
        // With three levels, one past the bound becomes two below it, which has the same
        // remainder.
        counter -= count;
    }
    // Stored before the fade, so the next scene's manager reads the new counter.
    GetEngine().Preferences().SetInt(LevelCounterKey, counter);
    const int index = counter % count; // counter is at least 1
    FadeTo(_levels[static_cast<std::size_t>(index)], durationSeconds);
}

// Leaves the counter and the daily plan alone, so a restarted daily is still recognised and its
// stream is seeded again.
void LevelManager::RestartLevel() {
    FadeTo(GetScene().Name(), 1.0f);
}

void LevelManager::LoadNameScene(float durationSeconds) {
    if (_dailyPlan != nullptr) {
        _dailyPlan->Clear();
    }
    FadeTo("Name", durationSeconds);
}

// The pick depends on the list's length and order, so changing either can change which level a
// date plays.
std::string LevelManager::DailyScene(const DailyDate& date) const {
    return _levels[static_cast<std::size_t>(date.LevelIndex(static_cast<int>(_levels.size())))];
}

void LevelManager::LoadDaily(const DailyDate& date) {
    if (_dailyPlan == nullptr) {
        GetEngine().GetLog().Error(
            "LevelManager: this scene has no daily plan; the daily arena is not loaded");
        return;
    }
    const std::string scene = DailyScene(date);
    // The plan matches by scene name, so it must be given the same name as the fader.
    _dailyPlan->Request(date, scene);
    FadeTo(scene, 0.2f);
}

void LevelManager::FadeTo(const std::string& scene, float durationSeconds) {
    GetEngine().Fader().FadeToScene(scene, durationSeconds, {0.0f, 0.0f, 0.0f, 1.0f});
}
