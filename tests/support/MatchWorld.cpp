#include "MatchWorld.h"

#include "arena/BasePlatform.h"
#include "contestants/AI.h"
#include "contestants/Character.h"
#include "contestants/FlagManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "match/GameManager.h"
#include "match/LevelManager.h"
#include "scenes/GameAssetsTemplate.h"
#include "ui/CharacterInfoUI.h"

#include <fstream>
#include <random>

namespace test_support {

void WriteQuestion(const std::filesystem::path& assets, int number, const nlohmann::json& content) {
    std::filesystem::create_directories(assets / "Questions");
    std::ofstream(assets / "Questions" / (std::to_string(number) + ".json")) << content.dump(2);
}

nlohmann::json MathQuestionJson(int n, const char* level) {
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

MatchWorld::~MatchWorld() = default;

void MatchWorld::Start() {
    engine::EngineConfig config;
    config.seed = 7;
    config.dataFolder = _data.Path();
    config.assetsFolder = _assets.Path();
    config.echoLog = false;
    _engine.reset();
    _engine = std::make_unique<engine::Engine>(config);
    _engine->GetTrace().SetCapture(true);
    auto audio = std::make_unique<FakeAudioOutput>();
    _audio = audio.get();
    _engine->SetAudio(std::move(audio));
    RegisterGameAssetsTemplate(*_engine);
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

void MatchWorld::Restart() {
    Start();
}

int MatchWorld::ChallengerChangeSounds() const {
    return _audio->PlayCount("Sounds/ChallengerChange");
}

Level MatchWorld::LoadLevel(const LevelSetup& setup) {
    Level level;
    const std::string sceneName = "TestLevel" + std::to_string(++_levelsLoaded);
    const engine::ObjectTemplate* label = _engine->GetTemplates().FindOrNull("TestLabel");
    _engine->Scenes().Register(sceneName, [&level, &setup, label](engine::Scene& scene) {
        if (setup.levelManager) {
            level.levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
        }
        level.manager = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        // Before the contestants: opponents take their flags from it at creation.
        auto& flags = scene.CreateObject("FlagManager").AddComponent<FlagManager>();
        for (FlagType type :
             {FlagType::FRANCE, FlagType::GERMAN, FlagType::ITALY, FlagType::UK, FlagType::USA}) {
            flags._flags.push_back({type, engine::Picture{"Flags/" + std::string(FlagTypeName(type))}});
        }
        level.flagManager = &flags;
        if (setup.recorder) {
            level.recorder = &scene.CreateObject("Recorder").AddComponent<RecordingListener>();
        }
        for (int i = 0; i <= setup.opponents; ++i) {
            engine::SceneObject& platform = scene.CreateObject("Platform" + std::to_string(i));
            platform.SetPosition({static_cast<float>(i) * 5.0f, 0.0f, 0.0f});
            auto& base = platform.AddComponent<BasePlatform>();
            engine::SceneObject& body = scene.CreateObject(i == 0 ? "Player" : "Bot" + std::to_string(i));
            body.SetPosition(platform.Position());
            auto& character = body.AddComponent<Character>();
            if (i > 0) {
                auto& ai = body.AddComponent<AI>();
                engine::SceneObject& bubble = scene.CreateObject("Bubble", &body);
                ai._canvasAnimator = bubble.AddComponent<engine::Animator>();
                ai._answerText = scene.CreateObject("AnswerText", &bubble).AddComponent<engine::TextLabel>();
                ai._answerImage =
                    scene.CreateObject("AnswerImage", &bubble).AddComponent<engine::PictureWidget>();
            }
            character._animator = body.AddComponent<engine::Animator>();
            character._mainBody = body.AddComponent<engine::RigidBody>();
            scene.CreateObject("Arm", &body).AddComponent<engine::RigidBody>();
            character._characterInfoCanvas = label;
            character.CharacterPlatform = base;
            base.SetCharacter(character);
            level.challengers.push_back(&character);
            level.manager->_challengerList.emplace_back(character);
        }
        level.winPage = &scene.CreateObject("WinPage");
        level.winPage->SetActive(false);
        level.losePage = &scene.CreateObject("LosePage");
        level.losePage->SetActive(false);
        level.manager->_winPage = *level.winPage;
        level.manager->_losePage = *level.losePage;
    });
    _engine->LoadSceneNow(sceneName);
    // Opponents took joke names at creation; tests name them by their place in the turn order.
    for (std::size_t i = 1; i < level.challengers.size(); ++i) {
        level.challengers[i]->CharacterName = "Bot" + std::to_string(i);
    }
    return level;
}

} // namespace test_support
