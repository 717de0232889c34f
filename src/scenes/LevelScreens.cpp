#include "scenes/LevelScreens.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "match/LevelManager.h"
#include "scenes/LevelBuilder.h"
#include "scenes/TemplateKit.h"
#include "scenes/TextFit.h"
#include "ui/LocalisedText.h"
#include "ui/NoticeBanner.h"
#include "ui/ProgressHud.h"
#include "ui/TurnUI.h"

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

namespace {

constexpr glm::vec2 CardSize{440.0f, 480.0f};
constexpr float CardMargin = 16.0f;

} // namespace

EndPage BuildEndPage(engine::Scene& scene, const std::string& pageName, TextKey title,
                     std::optional<TextKey> subtitle, const std::string& buttonName, TextKey caption,
                     bool won) {
    SceneObject& page = scene.CreateObject(pageName);
    // Above the panel and the banner; in a wide window where the panel stood.
    auto& pageCanvas = page.AddComponent<engine::Canvas>();
    pageCanvas.sortOrder = 30;
    pageCanvas.landscapeArea = kit::LandscapePanelArea;
    pageCanvas.landscapeReference = {540.0f, 512.0f};
    SceneObject& shade = scene.CreateObject("Shade", &page);
    Rect(shade, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    // Light: the winner, or the fall, stays in view above the card.
    shade.AddComponent<engine::PictureWidget>().SetTint({0.10f, 0.08f, 0.20f, 0.25f});

    // Opaque, so it reads over whatever the arena shows behind it; low on the screen where the
    // question panel was, so the contestant the camera rests on is seen above it.
    SceneObject& card =
        kit::Element(scene, page, "Card", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, CardMargin}, CardSize);
    kit::Rounded(card, CardSize, 44.0f, kit::Cream);
    // Dark enough for white text on it and for itself on the cream card (4.5:1 and more).
    const Colour accent = won ? kit::DeepMint : kit::DeepBerry;
    LocalisedText::Show(Text(scene, card, "Title", "", 64.0f, accent, {420.0f, 90.0f}, {0.0f, 165.0f}),
                        title);
    engine::TextLabel& line =
        Text(scene, card, "Subtitle", "", 30.0f, kit::Ink, {400.0f, 50.0f}, {0.0f, 100.0f});
    if (subtitle) {
        LocalisedText::Show(line, *subtitle);
    }
    SceneObject& picture =
        kit::Element(scene, card, "AnswerImage", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {84.0f, 84.0f});
    kit::NoHits(picture);
    auto& answerPicture = picture.AddComponent<engine::PictureWidget>();
    answerPicture.SetEnabled(false);
    engine::TextLabel& summary =
        Text(scene, card, "Summary", "", 26.0f, kit::Ink, {400.0f, 80.0f}, {0.0f, 20.0f});

    // Two buttons side by side, each still a large touch target.
    constexpr glm::vec2 ButtonSize{196.0f, 96.0f};
    constexpr float ButtonY = -170.0f;
    constexpr float ButtonX = ButtonSize.x * 0.5f + 8.0f;
    SceneObject& button =
        kit::Element(scene, card, buttonName, {0.5f, 0.5f}, {0.5f, 0.5f}, {-ButtonX, ButtonY}, ButtonSize);
    kit::Rounded(button, ButtonSize, ButtonSize.y * 0.5f, accent);
    auto& press = button.AddComponent<engine::Button>();
    // The card's one way on: Return or Space takes it.
    press.focusFirst = true;
    press.pressedScale = 0.96f;
    engine::TextLabel& mainCaption =
        Text(scene, button, "Caption", "", 44.0f, kit::White, ButtonSize - glm::vec2(16.0f, 6.0f));
    LocalisedText::Show(mainCaption, caption);
    // Half the card's width: a longer word ("Noch mal") shrinks to one line rather than spill
    // out of the button on two.
    mainCaption.SetWrap(false);
    TextFit::AddTo(mainCaption, ButtonSize.x - 24.0f, 26.0f, 44.0f);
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
    // Ink on the card's own cream, outlined: the second way off the card, not the first.
    SceneObject& side =
        kit::Element(scene, card, SideButtonName, {0.5f, 0.5f}, {0.5f, 0.5f}, {ButtonX, ButtonY}, ButtonSize);
    kit::Rounded(side, ButtonSize, ButtonSize.y * 0.5f, kit::Ink);
    SceneObject& inner = kit::Element(scene, side, "Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                      ButtonSize - glm::vec2(8.0f));
    kit::NoHits(inner);
    kit::Rounded(inner, ButtonSize - glm::vec2(8.0f), ButtonSize.y * 0.5f - 4.0f, kit::Cream);
    auto& sidePress = side.AddComponent<engine::Button>();
    sidePress.pressedScale = 0.96f;
    engine::TextLabel& sideCaption =
        Text(scene, side, "Caption", "", 28.0f, kit::Ink, ButtonSize - glm::vec2(20.0f, 8.0f));
    // Between the summary (moved down for a picture answer) and the buttons' tops.
    engine::TextLabel& note =
        Text(scene, card, "Note", "", 17.0f, kit::Ink, {420.0f, 24.0f}, {0.0f, -108.0f});
    note.SetWrap(false);
    // A long run of marks (a win of many right answers) shrinks rather than run off the card.
    TextFit::AddTo(note, 400.0f, 11.0f, 17.0f);

    // Second to the way on: a smaller pill in ink just above the card's right-hand corner, where
    // it takes no room from the card's own lines and leaves the contestant above the card in view.
    constexpr glm::vec2 ReplaySize{180.0f, 56.0f};
    constexpr float ReplayGap = 12.0f;
    SceneObject& replay = kit::Element(scene, card, ReplayButtonName, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {CardSize.x * 0.5f - ReplaySize.x * 0.5f - 10.0f,
                                        CardSize.y * 0.5f + ReplayGap + ReplaySize.y * 0.5f},
                                       ReplaySize);
    kit::Rounded(replay, ReplaySize, ReplaySize.y * 0.5f, kit::Ink);
    auto& replayPress = replay.AddComponent<engine::Button>();
    replayPress.pressedScale = 0.96f;
    LocalisedText::Show(Text(scene, replay, "Caption", "", 28.0f, kit::White, {170.0f, 52.0f}),
                        TextKey::Replay);

    page.SetActive(false);
    return {&page, &line, &summary, &answerPicture, &sidePress, &sideCaption, &note, &replayPress};
}

SceneObject& BuildProgressHud(engine::Scene& scene, engine::TextLabel* wonText) {
    SceneObject& root = scene.CreateObject("ProgressHud");
    // Under the banner, which may pass over it, and under the end pages.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = 5;
    canvas.landscapeArea = kit::LandscapeArenaArea;
    canvas.landscapeReference = kit::LandscapeArenaReference;
    auto& hud = root.AddComponent<ProgressHud>();
    // The level and who is left, one above the other in the top left corner under the turn
    // banner's ribbon, which would cover them for most of every turn if they sat beside it.
    constexpr glm::vec2 PillSize{132.0f, 36.0f};
    constexpr float Margin = 12.0f;
    constexpr float BelowBanner = 112.0f;
    const struct {
        const char* name;
        float y;
    } pills[] = {{"LevelPill", -BelowBanner - PillSize.y * 0.5f},
                 {"StandingPill", -BelowBanner - PillSize.y * 1.5f - 6.0f}};
    for (const auto& pill : pills) {
        SceneObject& object = kit::Element(scene, root, pill.name, {0.0f, 1.0f}, {0.5f, 0.5f},
                                           {Margin + PillSize.x * 0.5f, pill.y}, PillSize);
        kit::NoHits(object);
        // Nearly opaque: tall scenery (the catapult yard's windmill sails) turns behind the corners.
        kit::Rounded(object, PillSize, PillSize.y * 0.5f, {0.16f, 0.17f, 0.26f, 0.92f});
        engine::TextLabel& label = Text(scene, object, "Text", "", 20.0f, kit::White, PillSize);
        label.SetWrap(false);
        // A long level number, or a language's longer words, shrink rather than spill out.
        TextFit::AddTo(label, PillSize.x - 16.0f, 15.0f, 20.0f);
        (std::string_view(pill.name) == "LevelPill" ? hud._levelText : hud._standingText) = label;
        hud._pills.emplace_back(*object.GetComponent<engine::UiRect>());
    }
    // The turn banner's box slides along the top edge; should a pill ever lie under it, it makes way.
    if (const TurnUI* banner = scene.FindComponent<TurnUI>(true)) {
        if (const engine::Animator* box = banner->_backgroundAnimator.Get()) {
            if (auto* rect = box->Object().GetComponent<engine::UiRect>()) {
                hud._makeWayFor = *rect;
            }
        }
    }
    if (wonText != nullptr) {
        hud._wonText = *wonText;
    }
    return root;
}

SceneObject& BuildNoticeBanner(engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("NoticeBanner");
    // Over the end pages and the pause menu: it tells what no screen of the game would.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = 50;
    auto& banner = root.AddComponent<NoticeBanner>();
    constexpr glm::vec2 BoxSize{500.0f, 120.0f};
    SceneObject& box = kit::Element(scene, root, "NoticeBox", {0.5f, 0.0f}, {0.5f, 0.5f},
                                    {0.0f, 24.0f + BoxSize.y * 0.5f}, BoxSize);
    kit::NoHits(box);
    kit::Rounded(box, BoxSize, 18.0f, {0.55f, 0.10f, 0.12f, 0.95f});
    banner._text = Text(scene, box, "Text", "", 22.0f, kit::White, BoxSize - glm::vec2(24.0f, 12.0f));
    banner._box = box;
    box.SetActive(false);
    return root;
}
