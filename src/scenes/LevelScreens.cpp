#include "scenes/LevelScreens.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "match/LevelManager.h"
#include "scenes/TemplateKit.h"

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
