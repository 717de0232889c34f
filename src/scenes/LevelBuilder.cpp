#include "scenes/LevelBuilder.h"

#include "arena/BasePlatform.h"
#include "contestants/Character.h"
#include "contestants/FlagManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "match/GameManager.h"
#include "match/LevelManager.h"
#include "scenes/GameFlags.h"
#include "scenes/LevelArena.h"
#include "scenes/LevelScreens.h"
#include "scenes/Levels.h"
#include "scenes/PauseMenuTemplate.h"
#include "scenes/TurnTemplates.h"
#include "ui/CameraMover.h"
#include "ui/FallReplay.h"
#include "ui/LandscapeFraming.h"
#include "ui/MatchSummary.h"
#include "ui/QuestionViewer.h"

#include <string>

namespace {

using engine::SceneObject;

constexpr float PlatformSpacing = 3.0f;
constexpr float PlatformSize = 2.2f;
constexpr float LabelHeight = 1.55f;
// A level that draws plates and bubbles larger grows each about its own centre, the plate down and
// an opponent's thought bubble beside the head up: per unit of growth the plate rises by about
// their two half heights (metres), a little more as it stands nearer the camera, so the bubble
// never hides the name of the one thinking.
constexpr float LabelRisePerScale = 1.0f;

// The named template, or null (logged) when the game registered none.
const engine::ObjectTemplate* TemplateOrNull(engine::Scene& scene, std::string_view name) {
    const engine::ObjectTemplate* found = scene.GetEngine().GetTemplates().FindOrNull(name);
    if (found == nullptr || !*found) {
        scene.GetEngine().GetLog().Error(std::string(scene.Name()) + ": no object template \"" +
                                         std::string(name) + "\"; the level is built without it");
        return nullptr;
    }
    return found;
}

SceneObject* InstantiateOrNull(engine::Scene& scene, std::string_view name, glm::vec3 at) {
    const engine::ObjectTemplate* found = TemplateOrNull(scene, name);
    return found != nullptr ? &scene.Instantiate(*found, nullptr, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                            : nullptr;
}

BasePlatform* MakePlatform(engine::Scene& scene, const LevelDef& level, glm::vec3 at, int index) {
    SceneObject* copy = InstantiateOrNull(scene, level.trapTemplate, at);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->SetName(std::string(level.trapTemplate) + std::to_string(index));
    return copy->GetComponentInChildren<BasePlatform>(true);
}

Character* MakeContestant(engine::Scene& scene, const LevelDef& level, glm::vec3 at, bool opponent,
                          int index) {
    SceneObject* copy =
        InstantiateOrNull(scene, opponent ? OpponentContestantTemplate : PlayerContestantTemplate, at);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->SetName(opponent ? "Opponent" + std::to_string(index) : "Player");
    Character* character = copy->GetComponentInChildren<Character>(true);
    if (character != nullptr) {
        character->_canvasOffsetY = LabelHeight + (level.camera.labelScale - 1.0f) * LabelRisePerScale +
                                    (index % 2 == 1 ? level.camera.labelStaggerY : 0.0f);
    }
    return character;
}

// The camera, which paces the turns, and the panel and banner the turns are shown on; built
// before the contestants, so these listeners hear of each turn before the opponents do.
// The camera looks at one contestant at a time from the front and a little above; the glide
// only changes x, so the row's offset holds for every contestant.
void BuildViewpoint(engine::Scene& scene, const LevelDef& level) {
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetPosition(level.camera.offset);
    cameraObject.SetEulerAngles({level.camera.pitchDegrees, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfViewDegrees = level.camera.fieldOfViewDegrees;
    camera.farPlane = 120.0f;
    camera.worldCanvasScale = level.camera.labelScale;
    camera.clearTop = level.mood.skyTop;
    camera.clearBottom = level.mood.skyBottom;
    cameraObject.AddComponent<CameraMover>();
    cameraObject.AddComponent<LandscapeFraming>();

    for (std::string_view screen : {QuestionPanelTemplate, TurnBannerTemplate}) {
        if (const engine::ObjectTemplate* found = TemplateOrNull(scene, screen)) {
            scene.Instantiate(*found);
        }
    }
}

} // namespace

BuiltLevel BuildLevelScene(engine::Scene& scene, const LevelDef& level, const LevelCast& cast) {
    // The referee, the level manager and the flags come first: everything after them registers
    // with the referee or takes a flag at its own creation.
    BuiltLevel built;
    auto& manager = scene.CreateObject("GameManager").AddComponent<GameManager>();
    built.manager = &manager;
    built.levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    built.flagManager = &scene.CreateObject("FlagManager").AddComponent<FlagManager>();
    built.flagManager->_flags = GameFlags();

    if (cast.staged) {
        BuildViewpoint(scene, level);
    }

    // The player first, then the opponents, left to right: the turn order is the row's order.
    for (int i = 0; i <= cast.opponents; ++i) {
        const glm::vec3 at{static_cast<float>(i) * PlatformSpacing, 0.0f, 0.0f};
        BasePlatform* platform = MakePlatform(scene, level, at, i);
        Character* character = MakeContestant(scene, level, at, i > 0, i);
        if (character == nullptr) {
            continue;
        }
        if (platform != nullptr) {
            character->CharacterPlatform = *platform;
            platform->SetCharacter(*character);
        }
        manager._challengerList.emplace_back(*character);
        built.challengers.push_back(character);
    }

    // The win card's line is filled in with the level's number by the progress display.
    const EndPage win = BuildEndPage(scene, WinPageName, TextKey::WinTitle, std::nullopt, NextButtonName,
                                     TextKey::WinButton, true);
    const EndPage lose = BuildEndPage(scene, LosePageName, TextKey::LoseTitle, TextKey::LoseLine,
                                      RetryButtonName, TextKey::LoseButton, false);
    built.winPage = win.page;
    built.losePage = lose.page;
    if (cast.staged) {
        BuildProgressHud(scene, win.subtitle);
        auto& summary = scene.CreateObject("MatchSummary").AddComponent<MatchSummary>();
        if (QuestionViewer* viewer = scene.FindComponent<QuestionViewer>()) {
            summary._viewer = *viewer;
        }
        summary._winPage = *win.page;
        summary._losePage = *lose.page;
        summary._winSummary = *win.summary;
        summary._loseSummary = *lose.summary;
        summary._loseAnswer = *lose.subtitle;
        summary._loseAnswerPicture = *lose.picture;
    }
    manager._winPage = *built.winPage;
    manager._losePage = *built.losePage;
    BuildPauseMenu(scene, PauseButton::Shown);
    BuildNoticeBanner(scene);

    if (cast.staged) {
        (level.arena != nullptr ? level.arena : BuildArena)(
            scene, level.mood, static_cast<float>(cast.opponents) * PlatformSpacing, PlatformSize);
    }
    // Last of the level's components, so its frame step follows every other's (the cameras').
    auto& replay = scene.CreateObject("FallReplay").AddComponent<FallReplay>();
    replay._winPage = *built.winPage;
    replay._losePage = *built.losePage;
    for (engine::Button* button : {win.replay, lose.replay}) {
        button->onClick = [self = engine::WeakRef<FallReplay>(replay)]() {
            if (FallReplay* fall = self.Get()) {
                fall->Play();
            }
        };
    }
    return built;
}
