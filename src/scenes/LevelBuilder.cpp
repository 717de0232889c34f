#include "scenes/LevelBuilder.h"

#include "arena/BasePlatform.h"
#include "contestants/AI.h"
#include "contestants/Character.h"
#include "contestants/FlagInfo.h"
#include "contestants/FlagManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/UiSystem.h"
#include "match/GameManager.h"
#include "match/LevelManager.h"
#include "scenes/ContestantBody.h"
#include "scenes/LevelArena.h"
#include "scenes/LevelScreens.h"
#include "ui/CameraMover.h"

#include <string>
#include <vector>

namespace {

using engine::Colour;
using engine::SceneObject;

constexpr int OpponentCount = 4;
constexpr float PlatformSpacing = 3.0f;
constexpr float PlatformSize = 2.2f;
// The camera looks at one contestant at a time from the front and a little above; the glide
// only changes x, so this offset holds for every contestant in the row.
constexpr glm::vec3 CameraOffset{0.0f, 4.2f, 8.4f};
constexpr float CameraPitchDegrees = -30.0f;
constexpr float LabelHeight = 1.55f;

const engine::ObjectTemplate* FindTemplate(engine::Scene& scene, std::string_view name) {
    const engine::ObjectTemplate* found = scene.GetEngine().GetTemplates().FindOrNull(name);
    return found != nullptr && *found ? found : nullptr;
}

BasePlatform& MakePlatform(engine::Scene& scene, glm::vec3 at, int index) {
    SceneObject& copy = scene.Instantiate(*FindTemplate(scene, "GatePlatform"), nullptr, at,
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy.SetName("GatePlatform" + std::to_string(index));
    return *copy.GetComponentInChildren<BasePlatform>(true);
}

engine::MeshPtr PartMesh(const PartLook& look) {
    switch (look.shape) {
    case PartShape::Box:
        return engine::MakeBox(look.size);
    case PartShape::Capsule:
        return engine::MakeCapsule(look.size.x * 0.5f, look.size.y, 10, 4);
    case PartShape::Sphere:
        break;
    }
    return engine::MakeSphere(look.size.x * 0.5f, 12, 8);
}

// Stands in for the contestant templates: a ragdoll figure with a character (and an opponent's
// mind and bubble) that falls by physics alone.
Character& MakeStandInContestant(engine::Scene& scene, glm::vec3 at, bool opponent, int index,
                                 const ContestantColours& colours) {
    ContestantBody body = ContestantBody::Build(scene, nullptr, at, colours);
    body.root->SetName(opponent ? "Opponent" + std::to_string(index) : "Player");
    for (const ContestantVisual& visual : body.visuals) {
        visual.object->AddComponent<engine::MeshFilter>().SetMesh(PartMesh(visual.look));
        visual.object->AddComponent<engine::MeshRenderer>().materials = {
            engine::MakeMaterial(visual.look.colour)};
    }
    auto& character = body.root->AddComponent<Character>();
    character._animator = body.root->AddComponent<engine::Animator>();
    character._mainBody = *body.mainBody;
    character._ragdollMode = true;
    if (opponent) {
        auto& ai = body.root->AddComponent<AI>();
        SceneObject& bubble = scene.CreateObject("Bubble", body.root);
        ai._canvasAnimator = bubble.AddComponent<engine::Animator>();
        ai._answerText = scene.CreateObject("AnswerText", &bubble).AddComponent<engine::TextLabel>();
        ai._answerImage = scene.CreateObject("AnswerImage", &bubble).AddComponent<engine::PictureWidget>();
    }
    return character;
}

Character& MakeContestant(engine::Scene& scene, glm::vec3 at, bool opponent, int index) {
    static const ContestantColours palette[] = {
        {{0.95f, 0.45f, 0.30f}, {1.0f, 0.85f, 0.70f}, {0.25f, 0.35f, 0.70f}, {0.10f, 0.10f, 0.15f}},
        {{0.35f, 0.65f, 0.95f}, {0.95f, 0.78f, 0.62f}, {0.30f, 0.30f, 0.40f}, {0.10f, 0.10f, 0.15f}},
        {{0.55f, 0.80f, 0.35f}, {0.85f, 0.66f, 0.50f}, {0.45f, 0.30f, 0.22f}, {0.10f, 0.10f, 0.15f}},
        {{0.80f, 0.45f, 0.90f}, {1.0f, 0.88f, 0.76f}, {0.22f, 0.22f, 0.30f}, {0.10f, 0.10f, 0.15f}},
        {{1.0f, 0.80f, 0.25f}, {0.72f, 0.52f, 0.38f}, {0.30f, 0.40f, 0.55f}, {0.10f, 0.10f, 0.15f}},
    };
    Character* character = nullptr;
    if (const engine::ObjectTemplate* made =
            FindTemplate(scene, opponent ? "OpponentContestant" : "PlayerContestant")) {
        SceneObject& copy = scene.Instantiate(*made, nullptr, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy.SetName(opponent ? "Opponent" + std::to_string(index) : "Player");
        character = copy.GetComponentInChildren<Character>(true);
    } else {
        character = &MakeStandInContestant(scene, at, opponent, index, palette[index % 5]);
    }
    if (character->_characterInfoCanvas == nullptr) {
        character->_characterInfoCanvas = FindTemplate(scene, "CharacterInfoCanvas");
    }
    character->_canvasOffsetY = LabelHeight;
    return *character;
}

SceneObject& MakeFromTemplateOr(engine::Scene& scene, std::string_view name,
                                SceneObject& (*standIn)(engine::Scene&)) {
    if (const engine::ObjectTemplate* made = FindTemplate(scene, name)) {
        return scene.Instantiate(*made);
    }
    return standIn(scene);
}

} // namespace

void BuildLevelScene(engine::Scene& scene, std::string_view sceneName) {
    const ArenaMood mood = ArenaMoodFor(sceneName);

    // The referee, the level manager and the flags come first: everything after them registers
    // with the referee or takes a flag at its own creation.
    auto& manager = scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    auto& flags = scene.CreateObject("FlagManager").AddComponent<FlagManager>();
    for (FlagType type : {FlagType::FRANCE, FlagType::GERMAN, FlagType::ITALY, FlagType::UK, FlagType::USA}) {
        flags._flags.push_back({type, engine::Picture{"Flags/" + std::string(FlagTypeName(type))}});
    }

    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetPosition(CameraOffset);
    cameraObject.SetEulerAngles({CameraPitchDegrees, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfViewDegrees = 50.0f;
    camera.farPlane = 120.0f;
    camera.clearTop = mood.skyTop;
    camera.clearBottom = mood.skyBottom;
    cameraObject.AddComponent<CameraMover>();

    MakeFromTemplateOr(scene, "QuestionPanel", BuildStandInPanel);
    MakeFromTemplateOr(scene, "TurnBanner", BuildStandInBanner);

    // The player first, then the opponents, left to right: the turn order is the row's order.
    for (int i = 0; i <= OpponentCount; ++i) {
        const glm::vec3 at{static_cast<float>(i) * PlatformSpacing, 0.0f, 0.0f};
        BasePlatform& platform = MakePlatform(scene, at, i);
        Character& character = MakeContestant(scene, at, i > 0, i);
        character.CharacterPlatform = platform;
        platform.SetCharacter(character);
        manager._challengerList.emplace_back(character);
    }

    manager._winPage = BuildEndPage(scene, WinPageName, "You win!", NextButtonName, "Next", true);
    manager._losePage = BuildEndPage(scene, LosePageName, "You fell!", RetryButtonName, "Retry", false);

    BuildArena(scene, mood, static_cast<float>(OpponentCount) * PlatformSpacing, PlatformSize);
}
