#include "scenes/LevelScreens.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "match/LevelManager.h"
#include "scenes/TemplateKit.h"
#include "ui/AnswerKeys.h"
#include "ui/QuestionViewer.h"
#include "ui/TurnUI.h"

#include <functional>

namespace {

using engine::Colour;
using engine::SceneObject;

engine::UiRect& Rect(SceneObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                     glm::vec2 at = {0.0f, 0.0f}) {
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(at);
    return rect;
}

engine::TextLabel& Text(engine::Scene& scene, SceneObject& parent, std::string name, std::string_view text,
                        float fontSize, Colour colour, glm::vec2 size, glm::vec2 at = {0.0f, 0.0f}) {
    SceneObject& object = kit::Element(scene, parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    // Text on a button must not take the tap from it: the button's own picture does.
    kit::NoHits(object);
    auto& label = kit::Label(object, text, fontSize, colour);
    label.SetWrap(true);
    return label;
}

} // namespace

SceneObject& BuildEndPage(engine::Scene& scene, const std::string& pageName, const std::string& title,
                          const std::string& buttonName, const std::string& caption, bool won) {
    SceneObject& page = scene.CreateObject(pageName);
    // Above the panel and the banner.
    page.AddComponent<engine::Canvas>().sortOrder = 10;
    SceneObject& shade = scene.CreateObject("Shade", &page);
    Rect(shade, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    shade.AddComponent<engine::PictureWidget>().SetTint({0.10f, 0.08f, 0.20f, 0.45f});

    SceneObject& card = scene.CreateObject("Card", &page);
    Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {440.0f, 360.0f}, {0.0f, 40.0f});
    card.AddComponent<engine::PictureWidget>().SetTint({1.0f, 0.97f, 0.90f, 0.97f});
    const Colour accent = won ? Colour{0.20f, 0.70f, 0.35f, 1.0f} : Colour{0.90f, 0.32f, 0.25f, 1.0f};
    Text(scene, card, "Title", title, 64.0f, accent, {420.0f, 110.0f}, {0.0f, 90.0f});

    SceneObject& button = scene.CreateObject(buttonName, &card);
    Rect(button, {0.5f, 0.5f}, {0.5f, 0.5f}, {280.0f, 96.0f}, {0.0f, -80.0f});
    button.AddComponent<engine::PictureWidget>().SetTint(accent);
    auto& press = button.AddComponent<engine::Button>();
    Text(scene, button, "Caption", caption, 44.0f, {1.0f, 1.0f, 1.0f, 1.0f}, {260.0f, 90.0f});
    engine::WeakRef<engine::Button> self(press);
    // One click only: every load of the next level advances the stored counter, so a second tap
    // during the fade would skip a level.
    press.onClick = [self, won]() {
        if (engine::Button* b = self.Get()) {
            b->interactable = false;
        }
        if (LevelManager* levels = LevelManager::Instance.Get()) {
            if (won) {
                levels->LoadNextLevel();
            } else {
                levels->RestartLevel();
            }
        }
    };
    page.SetActive(false);
    return page;
}

SceneObject& BuildStandInPanel(engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("QuestionPanel");
    root.AddComponent<engine::Canvas>();
    SceneObject& panel = scene.CreateObject("Panel", &root);
    Rect(panel, {0.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 420.0f}, {0.0f, 230.0f});
    panel.AddComponent<engine::PictureWidget>().SetTint({1.0f, 1.0f, 1.0f, 0.92f});
    panel.AddComponent<engine::Animator>();
    auto& viewer = panel.AddComponent<QuestionViewer>();
    const Colour ink{0.18f, 0.14f, 0.28f, 1.0f};
    viewer._questionText =
        Text(scene, panel, "QuestionText", "", 46.0f, ink, {460.0f, 90.0f}, {0.0f, 150.0f});
    auto picture = [&](const char* name, glm::vec2 at, glm::vec2 size) -> engine::PictureWidget& {
        SceneObject& object = scene.CreateObject(name, &panel);
        Rect(object, {0.5f, 0.5f}, {0.5f, 0.5f}, size, at).raycastTarget = false;
        return object.AddComponent<engine::PictureWidget>();
    };
    viewer._question1Image = picture("Question1Image", {-120.0f, 150.0f}, {90.0f, 90.0f});
    viewer._plusImage = picture("PlusImage", {0.0f, 150.0f}, {40.0f, 40.0f});
    viewer._question2Image = picture("Question2Image", {120.0f, 150.0f}, {90.0f, 90.0f});
    engine::WeakRef<QuestionViewer> target(viewer);
    for (int k = 1; k <= 3; ++k) {
        const float y = 60.0f - static_cast<float>(k - 1) * 95.0f;
        SceneObject& button = scene.CreateObject("Answer" + std::to_string(k), &panel);
        Rect(button, {0.5f, 0.5f}, {0.5f, 0.5f}, {440.0f, 80.0f}, {0.0f, y});
        auto& frame = button.AddComponent<engine::PictureWidget>();
        frame.SetTint({0.93f, 0.90f, 1.0f, 1.0f});
        button.AddComponent<engine::Button>().onClick = [target, k]() {
            if (QuestionViewer* v = target.Get()) {
                v->OnAnwerClicked(k);
            }
        };
        engine::TextLabel& text = Text(scene, button, "Text", "", 40.0f, ink, {420.0f, 76.0f});
        SceneObject& image = scene.CreateObject("Image", &button);
        Rect(image, {0.5f, 0.5f}, {0.5f, 0.5f}, {70.0f, 70.0f}).raycastTarget = false;
        auto& answerImage = image.AddComponent<engine::PictureWidget>();
        SceneObject& rectangle = scene.CreateObject("Rectangle", &button);
        Rect(rectangle, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 6.0f}, {0.0f, 3.0f}).raycastTarget = false;
        rectangle.AddComponent<engine::PictureWidget>().SetTint({0.55f, 0.45f, 0.95f, 1.0f});
        if (k == 1) {
            viewer._answer1BorderImage = frame;
            viewer._answer1Text = text;
            viewer._answer1Image = answerImage;
            viewer._rectangle1Image = rectangle;
        } else if (k == 2) {
            viewer._answer2BorderImage = frame;
            viewer._answer2Text = text;
            viewer._answer2Image = answerImage;
            viewer._rectangle2Image = rectangle;
        } else {
            viewer._answer3BorderImage = frame;
            viewer._answer3Text = text;
            viewer._answer3Image = answerImage;
            viewer._rectangle3Image = rectangle;
        }
    }
    panel.AddComponent<AnswerKeys>();
    return root;
}

SceneObject& BuildStandInBanner(engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("TurnBanner");
    root.AddComponent<engine::Canvas>().sortOrder = 1;
    SceneObject& band = scene.CreateObject("Background", &root);
    Rect(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 90.0f}, {0.0f, -120.0f});
    band.AddComponent<engine::PictureWidget>().SetTint({1.0f, 0.62f, 0.30f, 0.9f});
    auto& turn = root.AddComponent<TurnUI>();
    turn._text = Text(scene, band, "Text", "", 48.0f, {1.0f, 1.0f, 1.0f, 1.0f}, {500.0f, 80.0f});
    turn._backgroundAnimator = band.AddComponent<engine::Animator>();
    return root;
}
