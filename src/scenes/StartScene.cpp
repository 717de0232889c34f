#include "scenes/StartScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "match/LevelManager.h"
#include "match/SceneTransition.h"
#include "scenes/LevelArena.h"
#include "scenes/LevelScreens.h"
#include "scenes/Levels.h"
#include "scenes/PauseMenuTemplate.h"
#include "scenes/TemplateKit.h"
#include "ui/LocalisedText.h"

#include <string>
#include <string_view>

namespace {

using engine::Colour;

engine::TextLabel& Line(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                        std::string_view text, float y, float height, float fontSize, Colour colour) {
    engine::SceneObject& object =
        kit::Element(scene, parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {500.0f, height});
    auto& label = kit::Label(object, text, fontSize, colour);
    label.SetWrap(true);
    return label;
}

void BuildTitle(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("Title");
    root.AddComponent<engine::Canvas>();
    // A warm veil over the arena, so the words stand out and the scene still shows through.
    kit::Fill(scene, root, "Veil").AddComponent<engine::PictureWidget>().SetTint({1.0f, 0.84f, 0.4f, 0.2f});
    // A lighter band behind the words, so they read on any screen shape.
    engine::SceneObject& band = scene.CreateObject("Band", &root);
    auto& bandRect = band.AddComponent<engine::UiRect>();
    bandRect.anchorMin = {0.0f, 0.5f};
    bandRect.anchorMax = {1.0f, 0.5f};
    bandRect.sizeDelta = {0.0f, 300.0f};
    bandRect.SetAnchoredPosition({0.0f, 250.0f});
    band.AddComponent<engine::PictureWidget>().SetTint({1.0f, 0.95f, 0.82f, 1.0f});

    // Brick red: 5:1 on the band.
    Line(scene, root, "Name", "Brainfall", 290.0f, 130.0f, 96.0f, {0.72f, 0.18f, 0.08f, 1.0f});
    LocalisedText::Show(Line(scene, root, "Subtitle", "", 180.0f, 90.0f, 34.0f, {0.2f, 0.16f, 0.3f, 1.0f}),
                        TextKey::TitleTagline);
}

// The arena the game is played in, seen from above: a row of trapdoors waiting for contestants.
void BuildBackdrop(engine::Scene& scene) {
    constexpr int PlatformCount = 5;
    constexpr float Spacing = 3.0f;
    // The first level's place and trap.
    const LevelDef& level = Levels().front();
    const ArenaMood& mood = level.mood;
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetPosition({Spacing * (PlatformCount - 1) * 0.5f, 9.0f, 11.0f});
    cameraObject.SetEulerAngles({-30.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfViewDegrees = 50.0f;
    camera.farPlane = 120.0f;
    camera.clearTop = mood.skyTop;
    camera.clearBottom = mood.skyBottom;
    if (const engine::ObjectTemplate* gate =
            scene.GetEngine().GetTemplates().FindOrNull(level.trapTemplate)) {
        for (int i = 0; i < PlatformCount; ++i) {
            scene.Instantiate(*gate, nullptr, {static_cast<float>(i) * Spacing, 0.0f, 0.0f},
                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    BuildArena(scene, mood, Spacing * (PlatformCount - 1), 2.4f);
}

} // namespace

void BuildStartScene(engine::Scene& scene) {
    BuildBackdrop(scene);
    BuildTitle(scene);
    auto& levelManager = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    auto& transition = scene.CreateObject("SceneTransition").AddComponent<SceneTransition>();
    transition._time = 2.5f;
    transition._levelManager = levelManager;
    // Escape asks before leaving; the title waits while the menu is open.
    BuildPauseMenu(scene, PauseButton::Hidden);
    BuildNoticeBanner(scene);
}
