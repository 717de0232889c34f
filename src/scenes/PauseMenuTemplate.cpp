#include "scenes/PauseMenuTemplate.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "scenes/MistakesPageTemplate.h"
#include "scenes/TemplateKit.h"
#include "scenes/TextFit.h"
#include "ui/LocalisedText.h"
#include "ui/MistakesPage.h"
#include "ui/OrientationLayout.h"
#include "ui/PauseMenu.h"

#include <string>

namespace {

using engine::SceneObject;

// Over the panel, the banner and the end pages, so nothing of the game can be touched through it.
constexpr int SortOrder = 30;
// The corner button: a thumb-sized target under the level's standing pill, right edges in line.
constexpr float CornerButtonSize = 64.0f;
constexpr float CornerMarginRight = 12.0f;
constexpr float CornerMarginTop = 58.0f;
constexpr float CardWidth = 420.0f;
constexpr float RowWidth = 340.0f;
constexpr float RowHeight = 92.0f;
constexpr float RowGap = 22.0f;
constexpr float Radius = 26.0f;
// From the card's top to Resume's: room for the title.
constexpr float TitleRoom = 135.0f;
// Resume's centre over the screen's: the four first rows keep the places players (and scripts) know.
constexpr float ResumeY = 131.0f;
// Under Quit, the "Language" row and the two tiles ("Mistakes", "Name and flag") are lower than the
// rows above and closer together, so that the card stays on a 540 x 960 screen.
constexpr float LowerHeight = 76.0f;
constexpr float LowerGap = 16.0f;
constexpr float TileGap = 16.0f;
constexpr float BottomPadding = 22.0f;
// Wide windows: the card in the middle with this much room over and under it.
constexpr float WideMargin = 34.0f;

const glm::vec2 Centre{0.5f, 0.5f};

// A caption that leaves the tap to the button under it.
engine::TextLabel& Caption(engine::Scene& scene, SceneObject& parent, std::string name, std::string_view text,
                           glm::vec2 at, glm::vec2 size, float fontSize, engine::Colour colour,
                           engine::TextAlign align = engine::TextAlign::Center) {
    SceneObject& object = kit::Element(scene, parent, std::move(name), Centre, Centre, at, size);
    kit::NoHits(object);
    return kit::Label(object, text, fontSize, colour, align);
}

// A rounded button of the card's column at height y (from the card's centre).
engine::Button& RowButton(engine::Scene& scene, SceneObject& card, std::string name, float y,
                          engine::Colour colour, float height = RowHeight) {
    SceneObject& row =
        kit::Element(scene, card, std::move(name), Centre, Centre, {0.0f, y}, {RowWidth, height});
    kit::Rounded(row, {RowWidth, height}, Radius, colour);
    return row.AddComponent<engine::Button>();
}

// A one-line caption that shrinks to its width should a language's word be longer.
engine::TextLabel& Fitted(engine::TextLabel& label, float width, float minFontSize) {
    TextFit::AddTo(label, width, minFontSize, label.FontSize());
    return label;
}

// A switch row: its name on the left, its state in a pill on the right, in words as well as colour.
// The language row's pill is wider, for a language's name.
void SwitchRow(engine::Scene& scene, SceneObject& card, PauseMenu& menu, std::string_view name,
               TextKey caption, float y, engine::WeakRef<engine::Button>& button,
               engine::WeakRef<engine::TextLabel>& state, engine::WeakRef<engine::ImageElement>& pill,
               float pillWidth = 104.0f, float height = RowHeight) {
    engine::Button& press = RowButton(scene, card, std::string(name), y, kit::DeepSky, height);
    button = press;
    SceneObject& row = press.Object();
    // The caption runs from the row's left padding to the pill, whatever the pill's width.
    constexpr float Padding = 30.0f;
    constexpr float PillMargin = 18.0f;
    constexpr float Gap = 10.0f;
    const float pillX = RowWidth * 0.5f - PillMargin - pillWidth * 0.5f;
    const float captionLeft = -RowWidth * 0.5f + Padding;
    const float captionWidth = pillX - pillWidth * 0.5f - Gap - captionLeft;
    LocalisedText::Show(Fitted(Caption(scene, row, "Caption", "", {captionLeft + captionWidth * 0.5f, 0.0f},
                                       {captionWidth, height}, 42.0f, kit::White, engine::TextAlign::Left),
                               captionWidth, 26.0f),
                        caption);
    const glm::vec2 pillSize{pillWidth, 58.0f};
    SceneObject& pillObject = kit::Element(scene, row, "Switch", Centre, Centre, {pillX, 0.0f}, pillSize);
    kit::NoHits(pillObject);
    pill = kit::Rounded(pillObject, pillSize, pillSize.y * 0.5f, menu._onColour);
    state = Fitted(Caption(scene, pillObject, "State", "", {0.0f, 0.0f}, pillSize, 34.0f, kit::Ink),
                   pillWidth - 16.0f, 22.0f);
}

// A tile under the rows; its caption wraps to two lines where the tile is narrow.
engine::Button& Tile(engine::Scene& scene, SceneObject& card, std::string name, TextKey text, glm::vec2 at,
                     float width, engine::Colour colour) {
    SceneObject& tile = kit::Element(scene, card, std::move(name), Centre, Centre, at, {width, LowerHeight});
    kit::Rounded(tile, {width, LowerHeight}, Radius, colour);
    engine::TextLabel& caption =
        Caption(scene, tile, "Caption", "", {0.0f, 0.0f}, {width - 16.0f, LowerHeight}, 28.0f, kit::White);
    caption.SetWrap(true);
    LocalisedText::Show(caption, text);
    return tile.AddComponent<engine::Button>();
}

void CornerButton(engine::Scene& scene, SceneObject& root, PauseMenu& menu) {
    const glm::vec2 size{CornerButtonSize, CornerButtonSize};
    SceneObject& corner = kit::Element(scene, root, "PauseButton", {1.0f, 1.0f}, {1.0f, 1.0f},
                                       {-CornerMarginRight, -CornerMarginTop}, size);
    kit::Rounded(corner, size, 18.0f, {1.0f, 1.0f, 1.0f, 0.85f});
    menu._pauseButton = corner.AddComponent<engine::Button>();
    // The two bars of a pause sign.
    for (float x : {-9.0f, 9.0f}) {
        SceneObject& bar = kit::Element(scene, corner, "Bar", Centre, Centre, {x, 0.0f}, {10.0f, 28.0f});
        kit::NoHits(bar);
        kit::Rounded(bar, {10.0f, 28.0f}, 3.0f, kit::Ink);
    }
}

} // namespace

PauseMenu& BuildPauseMenu(engine::Scene& scene, PauseButton button, NameChange name) {
    SceneObject& root = scene.CreateObject("PauseMenu");
    // Inactive while it is put together, so the menu is created with every field set.
    root.SetActive(false);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = SortOrder;
    auto& menu = root.AddComponent<PauseMenu>();
    if (button == PauseButton::Shown) {
        CornerButton(scene, root, menu);
    }

    SceneObject& overlay = kit::Fill(scene, root, "Overlay");
    menu._overlay = overlay;
    // The frozen game shows through, dimmed; the shade takes every tap meant for it.
    kit::Fill(scene, overlay, "Shade")
        .AddComponent<engine::PictureWidget>()
        .SetTint({0.06f, 0.05f, 0.16f, 0.62f});

    // Laid out over the screen's centre first, then put on the card, which reaches from above
    // Resume to below the tiles.
    const float step = RowHeight + RowGap;
    const float quitY = ResumeY - 3.0f * step;
    const float languageY = quitY - RowHeight * 0.5f - LowerGap - LowerHeight * 0.5f;
    const float tileRowY = languageY - LowerHeight - LowerGap;
    const float cardTop = ResumeY + RowHeight * 0.5f + TitleRoom;
    const float cardBottom = tileRowY - LowerHeight * 0.5f - BottomPadding;
    const float cardHeight = cardTop - cardBottom;
    const float cardY = (cardTop + cardBottom) * 0.5f;
    SceneObject& card =
        kit::Element(scene, overlay, "Card", Centre, Centre, {0.0f, cardY}, {CardWidth, cardHeight});
    kit::Rounded(card, {CardWidth, cardHeight}, 36.0f, kit::Cream);
    // Wide windows: the card in the middle, as large as the screen's height allows. Upright it
    // hangs below the middle, so that the rows stay where they were.
    canvas.landscapeReference = {960.0f, cardHeight + 2.0f * WideMargin};
    auto* cardRect = card.GetComponent<engine::UiRect>();
    root.AddComponent<OrientationLayout>()._placements.push_back(
        {*cardRect, cardRect->AnchoredPosition(), cardRect->sizeDelta, {0.0f, 0.0f}, cardRect->sizeDelta});
    menu._card = card;
    // Nothing plays on the title and name screens: there it is the game's menu, not a pause.
    const bool level = button == PauseButton::Shown;
    LocalisedText::Show(Caption(scene, card, "Title", "", {0.0f, cardHeight * 0.5f - 70.0f},
                                {CardWidth, 90.0f}, 60.0f, kit::Ink),
                        level ? TextKey::PauseTitle : TextKey::MenuTitle);

    // Resume's height on the card.
    const float top = ResumeY - cardY;
    float y = top;
    engine::Button& resume = RowButton(scene, card, "Resume", y, kit::DeepMint);
    // Return, Space or Escape straight back to the game.
    resume.focusFirst = true;
    LocalisedText::Show(Caption(scene, resume.Object(), "Caption", "", {0.0f, 0.0f}, {RowWidth, RowHeight},
                                44.0f, kit::White),
                        TextKey::Resume);
    menu._resumeButton = resume;
    y -= RowHeight + RowGap;
    SwitchRow(scene, card, menu, "Music", TextKey::Music, y, menu._musicButton, menu._musicState,
              menu._musicPill);
    y -= RowHeight + RowGap;
    SwitchRow(scene, card, menu, "Sounds", TextKey::Sounds, y, menu._soundsButton, menu._soundsState,
              menu._soundsPill);
    y -= RowHeight + RowGap;
    engine::Button& quit = RowButton(scene, card, "Quit", y, kit::DeepBerry);
    LocalisedText::Show(
        Caption(scene, quit.Object(), "Caption", "", {0.0f, 0.0f}, {RowWidth, RowHeight}, 44.0f, kit::White),
        TextKey::Quit);
    menu._quitButton = quit;

    engine::WeakRef<engine::ImageElement> languagePill;
    SwitchRow(scene, card, menu, "Language", TextKey::LanguageRow, languageY - cardY, menu._languageButton,
              menu._languageState, languagePill, 136.0f, LowerHeight);
    // Not a switch: a plain pill, neither the on nor the off colour.
    if (engine::ImageElement* pill = languagePill.Get()) {
        pill->colour = kit::Cream;
    }
    if (engine::TextLabel* state = menu._languageState.Get()) {
        LocalisedText::Show(*state, TextKey::LanguageName);
    }

    // Under Language, two tiles side by side (one across the row on the name screen).
    const float tileY = tileRowY - cardY;
    const bool offerName = name == NameChange::Offered;
    const float tileWidth = offerName ? (RowWidth - TileGap) * 0.5f : RowWidth;
    const float tileX = offerName ? -(tileWidth + TileGap) * 0.5f : 0.0f;
    engine::Button& mistakes =
        Tile(scene, card, "Mistakes", TextKey::Mistakes, {tileX, tileY}, tileWidth, kit::DeepLilac);
    menu._mistakesButton = mistakes;
    menu._mistakes = BuildMistakesPage(scene);
    menu._rows = {resume.Object(), menu._musicButton->Object(),    menu._soundsButton->Object(),
                  quit.Object(),   menu._languageButton->Object(), mistakes.Object()};
    if (offerName) {
        menu._nameButton = Tile(scene, card, "NameAndFlag", TextKey::NameAndFlag, {-tileX, tileY}, tileWidth,
                                kit::DeepOrange);
    }

    if (level) {
        // Quit in a level asks first: a slip of the finger must not cost the level.
        menu._askBeforeQuit = true;
        SceneObject& confirm = kit::Fill(scene, card, "Confirm");
        kit::NoHits(confirm);
        engine::TextLabel& question = Caption(scene, confirm, "Question", "", {0.0f, top - 40.0f},
                                              {RowWidth + 40.0f, 2.0f * RowHeight}, 38.0f, kit::Ink);
        question.SetWrap(true);
        LocalisedText::Show(question, TextKey::LeaveQuestion);
        menu._question = question;
        // "Keep playing" where Quit was, so a second tap on Quit stays.
        engine::Button& stay =
            RowButton(scene, confirm, "Stay", top - 3.0f * (RowHeight + RowGap), kit::DeepMint);
        stay.focusFirst = true;
        LocalisedText::Show(Caption(scene, stay.Object(), "Caption", "", {0.0f, 0.0f}, {RowWidth, RowHeight},
                                    40.0f, kit::White),
                            TextKey::KeepPlaying);
        engine::Button& leave =
            RowButton(scene, confirm, "Leave", top - 2.0f * (RowHeight + RowGap), kit::DeepBerry);
        engine::TextLabel& leaveCaption = Caption(scene, leave.Object(), "Caption", "", {0.0f, 0.0f},
                                                  {RowWidth, RowHeight}, 44.0f, kit::White);
        LocalisedText::Show(leaveCaption, TextKey::Leave);
        menu._leaveCaption = leaveCaption;
        menu._confirm = confirm;
        menu._stayButton = stay;
        menu._leaveButton = leave;
        confirm.SetActive(false);
    }

    overlay.SetActive(false);
    root.SetActive(true);
    return menu;
}
