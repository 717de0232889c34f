/*
 * Sets up the world that game-logic tests run in: question files in a temporary folder, an engine
 * started on it, and levels made by the game's own builder. The constructor writes the questions
 * once and calls Start, which Restart calls again on the same folders. LoadLevel registers a scene
 * under a fresh name and loads it at once, and the scene's build function fills the Level handed
 * back. A RecordingListener in that scene signs up with the GameManager and notes what it
 * announces.
 */
#include "MatchWorld.h"

#include "arena/BasePlatform.h"
#include "contestants/Character.h"
#include "engine/anim/Animator.h"
#include "engine/ui/HeadlessText.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "match/GameManager.h"
#include "scenes/GameAssetsTemplate.h"
#include "scenes/Levels.h"
#include "scenes/TurnTemplates.h"
#include "ui/CharacterInfoUI.h"

#include <fstream>
#include <random>

namespace test_support {

void WriteQuestion(const std::filesystem::path& assets, int number, const nlohmann::json& content) {
    std::filesystem::create_directories(assets / "Questions");
    std::ofstream(assets / "Questions" / (std::to_string(number) + ".json")) << content.dump(2);
}

nlohmann::json MathQuestionJson(int n, const char* level) {
    // The right answer is counted from one: for n = 4 the answers are 4, 5 and 6, and number 2 is
    // 5, which is 4 + 1.
    return {{"kind", "MathQuestion"},
            {"level", level},
            {"question", std::to_string(n) + " + 1 = ?"},
            {"expression", std::to_string(n) + "+1"},
            {"answers", {std::to_string(n), std::to_string(n + 1), std::to_string(n + 2)}},
            {"rightAnswerNo", 2}};
}

void WriteQuestionBank(const std::filesystem::path& assets) {
    for (int n = 1; n <= 53; ++n) {
        WriteQuestion(assets, n, MathQuestionJson(n));
    }
}

// Signs up only if a GameManager exists by now; without one the listener stays silent and records
// nothing.
void RecordingListener::OnCreate() {
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->RegisterListener(*this);
    }
}

void RecordingListener::OnDestroyed() {
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->UnregisterListener(*this);
    }
}

void RecordingListener::QuestionChanged(QuestionPtr currentQuestion) {
    // The name is read before the pointer is moved away below. A null question is kept too, as
    // "question:<empty>" and a null entry, so Questions matches the question events one for one.
    Events.push_back("question:" + (currentQuestion ? currentQuestion->AssetName : std::string("<empty>")));
    Questions.push_back(std::move(currentQuestion));
}

void RecordingListener::ChallengerChanged(Character& character) {
    Events.push_back("challenger:" + character.CharacterName);
}

MatchWorld::MatchWorld() {
    WriteQuestionBank(_assets.Path());
    Start();
}

// Members go in reverse order of declaration, so the engine is destroyed while both of its folders
// still exist.
MatchWorld::~MatchWorld() = default;

void MatchWorld::Start() {
    engine::EngineConfig config;
    config.seed = 7;
    config.dataFolder = _data.Path();
    config.assetsFolder = _assets.Path();
    config.echoLog = false;
    // The old engine goes before the new one is built; the assignment alone would have both alive
    // on the same data folder for a while.
    _engine.reset();
    _engine = std::make_unique<engine::Engine>(config);
    _engine->GetTrace().SetCapture(true);
    auto audio = std::make_unique<FakeAudioOutput>();
    // Taken before the move, which leaves the local pointer null. The engine owns the output, so
    // references from Audio() end with that engine.
    _audio = audio.get();
    _engine->SetAudio(std::move(audio));
    _engine->Interface().SetText(std::make_unique<engine::HeadlessText>());
    RegisterGameAssetsTemplate(*_engine);
    RegisterTurnTemplates(_engine->GetTemplates());
    // A trap that springs nothing, so a test decides when the turn moves on.
    _engine->GetTemplates().Register(std::string(TestPlatformTemplate),
                                     [](engine::Scene& scene) -> engine::SceneObject& {
                                         engine::SceneObject& root = scene.CreateObject("Platform");
                                         root.AddComponent<BasePlatform>();
                                         return root;
                                     });
    _engine->GetTemplates().Register("TestLabel", [](engine::Scene& scene) -> engine::SceneObject& {
        engine::SceneObject& root = scene.CreateObject("Label");
        auto& info = root.AddComponent<CharacterInfoUI>();
        scene.CreateObject("Name", &root).AddComponent<engine::TextLabel>();
        info._flag = scene.CreateObject("Flag", &root).AddComponent<engine::PictureWidget>();
        for (const char* name : {"CrossLeft", "CrossRight"}) {
            info._crossAnimators.emplace_back(
                scene.CreateObject(name, &root).AddComponent<engine::Animator>());
        }
        return root;
    });
}

// Pointers into the old engine, such as those in a Level loaded earlier, are dead after this, and
// sound counts begin again at zero.
void MatchWorld::Restart() {
    Start();
}

int MatchWorld::ChallengerChangeSounds() const {
    return _audio->PlayCount("Sounds/ChallengerChange");
}

Level MatchWorld::LoadLevel(const LevelSetup& setup) {
    Level level;
    // The counter also runs on across Restart, so no two levels of one MatchWorld share a scene
    // name.
    const std::string sceneName = "TestLevel" + std::to_string(++_levelsLoaded);
    const LevelDef row{.name = sceneName, .trapTemplate = TestPlatformTemplate, .mood = {}};
    // The function holds references to locals of this call, so the scene must not be loaded by
    // this name again after LoadLevel returns.
    _engine->Scenes().Register(sceneName, [&level, &setup, &row](engine::Scene& scene) {
        static_cast<BuiltLevel&>(level) = BuildLevelScene(
            scene, row, {.opponents = setup.opponents, .staged = false, .dailyPlan = nullptr});
        level.recorder = &scene.CreateObject("Recorder").AddComponent<RecordingListener>();
    });
    _engine->LoadSceneNow(sceneName);
    // Opponents took joke names at creation; tests name them by their place in the turn order.
    for (std::size_t i = 1; i < level.challengers.size(); ++i) {
        // Index 0, the player, keeps its name, so challengers[1] is "Bot1".
        level.challengers[i]->CharacterName = "Bot" + std::to_string(i);
    }
    return level;
}

} // namespace test_support
