#pragma once

#include "FakeAudioOutput.h"
#include "TempFolder.h"
#include "engine/core/Engine.h"
#include "match/IGameListener.h"
#include "scenes/LevelBuilder.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class Character;

namespace test_support {

// Writes a question asset (Questions/<number>.json under assets).
void WriteQuestion(const std::filesystem::path& assets, int number, const nlohmann::json& content);
// A right maths question for number n: "n + 1", answers n, n + 1, n + 2, the second right.
nlohmann::json MathQuestionJson(int n, const char* level = "Easy");
// Questions 1 to 53, all right maths questions.
void WriteQuestionBank(const std::filesystem::path& assets);

// Records the notifications it gets, as "challenger:<name>" and "question:<asset name>".
class RecordingListener : public engine::Component, public IGameListener {
public:
    std::vector<std::string> Events;
    std::vector<QuestionPtr> Questions;

    void QuestionChanged(QuestionPtr currentQuestion) override;
    void ChallengerChanged(Character& character) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

struct LevelSetup {
    int opponents = 2;
};

// The trap every contestant of a test level stands on: a plain platform that springs nothing.
inline constexpr std::string_view TestPlatformTemplate = "TestPlatform";

// The level a test plays: pointers stay valid while the scene is loaded. The opponents are named
// "Bot1", "Bot2", ... in turn order.
struct Level : BuiltLevel {
    RecordingListener* recorder = nullptr;
};

// An engine for game-logic tests: log echo off, trace captured, a fake audio output, text measured
// by the headless backend, the clip
// registry's template, the game's contestant and screen templates, a label template "TestLabel", 53 questions
// in a temporary resources folder and save data in a temporary data folder that outlives Restart.
class MatchWorld {
public:
    MatchWorld();
    ~MatchWorld();

    engine::Engine& Engine() { return *_engine; }
    FakeAudioOutput& Audio() { return *_audio; }
    const std::filesystem::path& Assets() const { return _assets.Path(); }
    engine::PreferenceStore& Preferences() { return _engine->Preferences(); }
    // A new engine on the same data and resources folders, as after quitting and launching again.
    void Restart();

    // Loads a level built as the game builds its levels, from a row whose trap is
    // TestPlatformTemplate, with setup.opponents opponents and no stage (no camera, panel, banner
    // or arena), plus a recording listener after everything else. Its creation steps have run;
    // its first frame has not.
    Level LoadLevel(const LevelSetup& setup = {});
    // Plays the ChallengerChange sound count so far.
    int ChallengerChangeSounds() const;

private:
    void Start();

    TempFolder _data;
    TempFolder _assets;
    std::unique_ptr<engine::Engine> _engine;
    FakeAudioOutput* _audio = nullptr;
    int _levelsLoaded = 0;
};

} // namespace test_support
