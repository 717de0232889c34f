#include "MatchWorld.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Engine.h"
#include "match/LevelManager.h"
#include "scenes/GameScenes.h"
#include "scenes/Levels.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

using test_support::TempFolder;

namespace {

// The game's own scenes on a real recorder reading the built sounds, with save data in a folder
// that outlives each launch.
class GameRun {
public:
    GameRun() { Launch(); }

    // Serves both the first start and later ones. References taken from the engine or the recorder
    // before this call are dangling after it.
    void Launch() {
        // The old engine has to go first: assigning over it below would build the new one while
        // the old one was still alive on the same data folder.
        _engine.reset();
        engine::EngineConfig config;
        config.seed = 3;
        config.dataFolder = _data.Path();
        // getenv gives null when the variable is not set, and a string or path must not be built
        // from null, hence the check below.
        const char* assets = std::getenv("BRAINFALL_ASSETS_DIR");
        config.assetsFolder = assets != nullptr ? assets : "";
        config.echoLog = false;
        _engine = std::make_unique<engine::Engine>(config);
        // Turned on before any scene loads, because the tests count scene_loaded records from the
        // first one on.
        _engine->GetTrace().SetCapture(true);
        auto recorder = std::make_unique<engine::AudioRecorder>(_engine->GetResources(), _engine->GetLog());
        // Taken before the move, which leaves the unique_ptr empty. The engine owns the recorder
        // from then on.
        _audio = recorder.get();
        _engine->SetAudio(std::move(recorder));
        RegisterGameScenes(*_engine);
    }

    engine::Engine& Engine() { return *_engine; }
    engine::AudioRecorder& Audio() { return *_audio; }
    engine::PreferenceStore& Preferences() { return _engine->Preferences(); }
    std::string SceneName() { return _engine->ActiveScene().Name(); }
    // ASSERT_TRUE needs a function returning void, and a failure leaves just this function: the
    // test is marked failed but carries on.
    void Load(const std::string& scene) { ASSERT_TRUE(_engine->LoadSceneNow(scene)) << scene; }
    // Enough frames for any fade of up to 2 s to have loaded its scene.
    void Settle() { _engine->RunFrames(12, 0.25f); }

private:
    // Declared before the engine so that it is destroyed after it; the folder must outlive the
    // engine that keeps its data there.
    TempFolder _data;
    std::unique_ptr<engine::Engine> _engine;
    // Not owned; it is good until the next Launch.
    engine::AudioRecorder* _audio = nullptr;
};

// An empty optional means the key is never written, which is not the same as a stored empty name
// or a stored 0. An expected counter of -1 means that the key is still absent at the end.
struct LaunchCase {
    const char* name;
    std::optional<std::string> playerName;
    std::optional<int> counter;
    const char* expectedScene;
    int expectedCounter;
};

class StartScene : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(StartScene, WaitsItsTimeThenGoesToNameOrTheNextLevel) {
    const LaunchCase& c = GetParam();
    GameRun run;
    if (c.playerName) {
        run.Preferences().SetString("PlayerName", *c.playerName);
    }
    if (c.counter) {
        run.Preferences().SetInt("CurrentLevel", *c.counter);
    }
    run.Load(StartSceneName);
    // 0.25 s frames add up exactly: ten of them are the start scene's 2.5 s.
    run.Engine().RunFrames(10, 0.25f);
    // At exactly 2.5 s the scene is still waiting; the eleventh frame is the one that starts the
    // fade.
    EXPECT_FALSE(run.Engine().Fader().Running());
    run.Engine().Frame(0.25f);
    EXPECT_TRUE(run.Engine().Fader().Running());
    run.Settle();
    EXPECT_EQ(run.SceneName(), c.expectedScene);
    // The default of -1 tells a counter that was never stored from one stored as 0.
    EXPECT_EQ(run.Preferences().GetInt("CurrentLevel", -1), c.expectedCounter);
    // The start scene and the one it chose. A decision repeated on later frames would add a third
    // load.
    EXPECT_EQ(run.Engine().GetTrace().Events("scene_loaded").size(), 2u) << "decided once";
    // The highest counter itself is still valid; just values below 0 or above it are logged, and
    // once each.
    const bool absurd = c.counter && (*c.counter < 0 || *c.counter > LevelManager::MaxLevelCounter);
    EXPECT_EQ(run.Engine().GetLog().Count("level counter"), absurd ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Progression, StartScene,
    ::testing::Values(LaunchCase{"FreshInstall", std::nullopt, std::nullopt, "Name", -1},
                      LaunchCase{"EmptyNameCounts", "", std::nullopt, "LevelIce", 1},
                      LaunchCase{"StoredTwoGoesToGate", "Ann", 2, "LevelGate", 3},
                      LaunchCase{"NameWithoutCounter", "Ann", std::nullopt, "LevelIce", 1},
                      LaunchCase{"HighestCounterGoesOn", "Ann", LevelManager::MaxLevelCounter - 1, "LevelIce",
                                 LevelManager::MaxLevelCounter},
                      // At the bound the counter steps back a whole cycle: still in range, and the
                      // level after the ice one is the catapult's.
                      LaunchCase{"CounterAtTheBoundStaysInRange", "Ann", LevelManager::MaxLevelCounter,
                                 "LevelCatapul", LevelManager::MaxLevelCounter - 2},
                      // Values the game never writes count from 0 again.
                      LaunchCase{"CounterAtIntMax", "Ann", 2147483647, "LevelIce", 1},
                      LaunchCase{"NegativeCounter", "Ann", -4, "LevelIce", 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LevelProgression, FreshInstallGoesThroughNameToTheIceLevelAndOnRoundTheCycle) {
    GameRun run;
    run.Load(StartSceneName);
    // One call covers 3 s, of which the start scene's wait takes 2.5 s; the second leaves ample
    // time for the fade and the load.
    run.Settle();
    run.Settle();
    ASSERT_EQ(run.SceneName(), "Name");
    // The first level is listed again at the end so that the fourth step checks the wrap.
    const char* cycle[] = {"LevelIce", "LevelCatapul", "LevelGate", "LevelIce"};
    for (int counter = 1; counter <= 4; ++counter) {
        LevelManager::Instance->LoadNextLevel();
        EXPECT_EQ(run.Preferences().GetInt("CurrentLevel"), counter) << "stored at once";
        run.Engine().Frame(0.05f);
        EXPECT_NE(run.SceneName(), cycle[counter - 1]) << "the fade takes 0.2 s";
        // The scene changes halfway through a fade, here at 0.1 s. Three frames reach 0.15 s, past
        // that point with room for rounding, as 0.05 is not exact in binary.
        run.Engine().RunFrames(2, 0.05f);
        EXPECT_EQ(run.SceneName(), cycle[counter - 1]);
    }
    // A later launch goes on from the stored counter.
    run.Launch();
    run.Load(StartSceneName);
    EXPECT_TRUE(run.Engine().GetLog().Contains("Level: 4"));
    // Stored after the start scene has loaded but before its wait is over, which is early enough:
    // the name is looked at when the scene decides. Without it this run would end in the name
    // scene again.
    run.Preferences().SetString("PlayerName", "Ann");
    run.Settle();
    run.Settle();
    // The stored 4 becomes 5, and (5 - 1) modulo 3 is 1, the second level of the cycle.
    EXPECT_EQ(run.SceneName(), "LevelCatapul");
    EXPECT_EQ(run.Preferences().GetInt("CurrentLevel"), 5);
}

// Scripts start a returning player on a level from its row's counter (brainfall --list-levels).
TEST(LevelProgression, EachRowsCounterBeforeLoadsThatRowNext) {
    const auto levels = Levels();
    std::set<std::string_view> kinds;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].name);
        // A file name and one word of --list-levels' line.
        EXPECT_FALSE(levels[i].kind.empty());
        EXPECT_EQ(levels[i].kind.find_first_of(" /\t"), std::string_view::npos);
        EXPECT_TRUE(kinds.insert(levels[i].kind).second) << "two levels share a short name";
        GameRun run;
        run.Preferences().SetString("PlayerName", "Ann");
        run.Preferences().SetInt("CurrentLevel", LevelManager::CounterBefore(
                                                     static_cast<int>(i), static_cast<int>(levels.size())));
        run.Load(StartSceneName);
        run.Settle();
        run.Settle();
        EXPECT_EQ(run.SceneName(), levels[i].name);
    }
}

TEST(LevelProgression, RestartReloadsTheSameLevelAndKeepsTheCounter) {
    GameRun run;
    run.Preferences().SetInt("CurrentLevel", 2);
    run.Load("LevelCatapul");
    LevelManager::Instance->RestartLevel();
    run.Engine().RunFrames(1, 0.25f);
    // At 0.25 s the one load so far is the test's own.
    EXPECT_EQ(run.Engine().GetTrace().Events("scene_loaded").size(), 1u);
    run.Engine().RunFrames(1, 0.25f); // half of the 1 s fade
    EXPECT_EQ(run.Engine().GetTrace().Events("scene_loaded").size(), 2u);
    EXPECT_EQ(run.SceneName(), "LevelCatapul");
    EXPECT_EQ(run.Preferences().GetInt("CurrentLevel"), 2);
}

// The second call comes before any frame has run, so the first fade is still pending. Both calls
// count, and the later target wins: counter 2 gives LevelCatapul, where counter 1 alone would have
// given LevelIce.
TEST(LevelProgression, EveryCallAdvancesTheCounterEvenDuringAFade) {
    GameRun run;
    run.Load("Name");
    LevelManager::Instance->LoadNextLevel();
    LevelManager::Instance->LoadNextLevel();
    EXPECT_EQ(run.Preferences().GetInt("CurrentLevel"), 2);
    run.Settle();
    EXPECT_EQ(run.SceneName(), "LevelCatapul");
}

// The level manager keeps its own cycle and music by scene name; both must follow the table the
// scenes are built from, or a new row would load without music or never come round.
TEST(LevelProgression, TheCycleIsTheTableOfLevelsAndEveryLevelLoopsMusicOfItsOwn) {
    GameRun run;
    std::vector<std::string> table;
    std::set<std::string> musics;
    for (const LevelDef& level : Levels()) {
        table.emplace_back(level.name);
        run.Load(table.back());
        const auto& played = run.Audio().Played();
        ASSERT_EQ(played.size(), 1u) << level.name;
        EXPECT_TRUE(played[0].loop) << level.name;
        musics.insert(played[0].clip);
        // A new recorder for the next level, so that its list starts empty and the check for one
        // sound holds. It also destroys the list that played refers to, so nothing may read it
        // after this.
        run.Launch();
    }
    run.Load("Name");
    // Compares order as well as content, since the counter picks a level by its position.
    EXPECT_EQ(LevelManager::Instance->Levels(), table);
    // The set drops repeats, so a clip used by two levels would make it smaller than the table.
    EXPECT_EQ(musics.size(), table.size()) << "two levels share a music";
}

struct MusicCase {
    const char* scene;
    const char* clip; // null: no music
    float volume;
};

class SceneMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(SceneMusic, EachLevelLoopsItsOwnMusicAndOtherScenesAreQuiet) {
    const MusicCase& c = GetParam();
    GameRun run;
    run.Load(c.scene);
    const auto& played = run.Audio().Played();
    // Scenes without music end here; the checks below need a played entry to look at.
    if (c.clip == nullptr) {
        EXPECT_TRUE(played.empty());
        return;
    }
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, c.clip);
    EXPECT_FLOAT_EQ(played[0].volume, c.volume);
    EXPECT_TRUE(played[0].loop);
    // Far past the clip's own length it still plays, until the scene goes.
    run.Engine().RunFrames(40, 0.5f);
    // Twenty seconds of frames have passed by now.
    EXPECT_TRUE(run.Audio().IsPlaying(1));
    run.Load("Name");
    EXPECT_FALSE(run.Audio().IsPlaying(1));
}

// The scene name becomes part of the test's name, so each scene may appear once here and must
// consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Progression, SceneMusic,
                         ::testing::Values(MusicCase{"LevelGate", "Sounds/GateSceneMusic", 0.1f},
                                           MusicCase{"LevelIce", "Sounds/IceSceneMusic", 0.5f},
                                           MusicCase{"LevelCatapul", "Sounds/CatapulSceneMusic", 0.5f},
                                           MusicCase{"Name", nullptr, 0.0f},
                                           MusicCase{"Start", nullptr, 0.0f}),
                         [](const auto& param) { return std::string(param.param.scene); });

} // namespace
