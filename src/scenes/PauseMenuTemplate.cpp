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
#include "ui/MistakesPage.h"
#include "ui/NotebookTexts.h"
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
// The two tiles under the rows ("Mistakes", "Name and flag"): shorter than a row, side by side.
constexpr float TileHeight = 88.0f;
constexpr float TileGap = 16.0f;
// Padding under the tiles, less than under the rows before them, to keep the card on a phone's screen.
constexpr float TilesPaddingSaved = 15.0f;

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
                          engine::Colour colour) {
    SceneObject& row =
        kit::Element(scene, card, std::move(name), Centre, Centre, {0.0f, y}, {RowWidth, RowHeight});
    kit::Rounded(row, {RowWidth, RowHeight}, Radius, colour);
    return row.AddComponent<engine::Button>();
}

// A switch row: its name on the left, its state in a pill on the right, in words as well as colour.
void SwitchRow(engine::Scene& scene, SceneObject& card, PauseMenu& menu, std::string_view name, float y,
               engine::WeakRef<engine::Button>& button, engine::WeakRef<engine::TextLabel>& state,
               engine::WeakRef<engine::ImageElement>& pill) {
    engine::Button& press = RowButton(scene, card, std::string(name), y, kit::DeepSky);
    button = press;
    SceneObject& row = press.Object();
    Caption(scene, row, "Caption", name, {-40.0f, 0.0f}, {200.0f, RowHeight}, 42.0f, kit::White,
            engine::TextAlign::Left);
    constexpr glm::vec2 PillSize{104.0f, 58.0f};
    SceneObject& pillObject = kit::Element(scene, row, "Switch", Centre, Centre, {100.0f, 0.0f}, PillSize);
    kit::NoHits(pillObject);
    pill = kit::Rounded(pillObject, PillSize, PillSize.y * 0.5f, menu._onColour);
    state = Caption(scene, pillObject, "State", "On", {0.0f, 0.0f}, PillSize, 34.0f, kit::Ink);
}

// A tile under the rows; its caption wraps to two lines where the tile is narrow.
engine::Button& Tile(engine::Scene& scene, SceneObject& card, std::string name, std::string_view text,
                     glm::vec2 at, float width, engine::Colour colour) {
    SceneObject& tile = kit::Element(scene, card, std::move(name), Centre, Centre, at, {width, TileHeight});
    kit::Rounded(tile, {width, TileHeight}, Radius, colour);
    Caption(scene, tile, "Caption", text, {0.0f, 0.0f}, {width - 16.0f, TileHeight}, 32.0f, kit::White)
        .SetWrap(true);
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
    // Wide windows: the card over the middle, as large as the screen's height allows.
    canvas.landscapeReference = {960.0f, 840.0f};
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

    const float rows = 4.0f;
    const float columnHeight = rows * RowHeight + (rows - 1.0f) * RowGap;
    // The four rows keep their places on the screen; the card grows downwards for the tiles
    // under them, so every y below is lifted by half of that from the card's centre.
    const float tilesHeight = RowGap + TileHeight - TilesPaddingSaved;
    const float cardHeight = columnHeight + 190.0f + tilesHeight;
    const float lift = tilesHeight * 0.5f;
    SceneObject& card =
        kit::Element(scene, overlay, "Card", Centre, Centre, {0.0f, -lift}, {CardWidth, cardHeight});
    kit::Rounded(card, {CardWidth, cardHeight}, 36.0f, kit::Cream);
    menu._card = card;
    // Nothing plays on the title and name screens: there it is the game's menu, not a pause.
    const bool level = button == PauseButton::Shown;
    Caption(scene, card, "Title", level ? "Paused" : "Menu", {0.0f, cardHeight * 0.5f - 70.0f},
            {CardWidth, 90.0f}, 60.0f, kit::Ink);

    const float top = columnHeight * 0.5f - RowHeight * 0.5f - 40.0f + lift;
    float y = top;
    engine::Button& resume = RowButton(scene, card, "Resume", y, kit::DeepMint);
    // Return, Space or Escape straight back to the game.
    resume.focusFirst = true;
    Caption(scene, resume.Object(), "Caption", "Resume", {0.0f, 0.0f}, {RowWidth, RowHeight}, 44.0f,
            kit::White);
    menu._resumeButton = resume;
    y -= RowHeight + RowGap;
    SwitchRow(scene, card, menu, "Music", y, menu._musicButton, menu._musicState, menu._musicPill);
    y -= RowHeight + RowGap;
    SwitchRow(scene, card, menu, "Sounds", y, menu._soundsButton, menu._soundsState, menu._soundsPill);
    y -= RowHeight + RowGap;
    engine::Button& quit = RowButton(scene, card, "Quit", y, kit::DeepBerry);
    Caption(scene, quit.Object(), "Caption", "Quit", {0.0f, 0.0f}, {RowWidth, RowHeight}, 44.0f, kit::White);
    menu._quitButton = quit;

    // Under Quit, two tiles side by side (one across the row on the name screen).
    const float tileY = y - RowHeight * 0.5f - RowGap - TileHeight * 0.5f;
    const bool offerName = name == NameChange::Offered;
    const float tileWidth = offerName ? (RowWidth - TileGap) * 0.5f : RowWidth;
    const float tileX = offerName ? -(tileWidth + TileGap) * 0.5f : 0.0f;
    engine::Button& mistakes =
        Tile(scene, card, "Mistakes", notebook_texts::Mistakes, {tileX, tileY}, tileWidth, kit::DeepLilac);
    menu._mistakesButton = mistakes;
    menu._mistakes = BuildMistakesPage(scene);
    menu._rows = {resume.Object(), menu._musicButton->Object(), menu._soundsButton->Object(), quit.Object(),
                  mistakes.Object()};
    if (offerName) {
        menu._nameButton = Tile(scene, card, "NameAndFlag", notebook_texts::NameAndFlag, {-tileX, tileY},
                                tileWidth, kit::DeepOrange);
    }

    if (level) {
        // Quit in a level asks first: a slip of the finger must not cost the level.
        menu._askBeforeQuit = true;
        SceneObject& confirm = kit::Fill(scene, card, "Confirm");
        kit::NoHits(confirm);
        engine::TextLabel& question =
            Caption(scene, confirm, "Question", notebook_texts::LeaveTheGame, {0.0f, top - 40.0f},
                    {RowWidth + 40.0f, 2.0f * RowHeight}, 38.0f, kit::Ink);
        question.SetWrap(true);
        menu._question = question;
        // "Keep playing" where Quit was, so a second tap on Quit stays.
        engine::Button& stay =
            RowButton(scene, confirm, "Stay", top - 3.0f * (RowHeight + RowGap), kit::DeepMint);
        stay.focusFirst = true;
        Caption(scene, stay.Object(), "Caption", "Keep playing", {0.0f, 0.0f}, {RowWidth, RowHeight}, 40.0f,
                kit::White);
        engine::Button& leave =
            RowButton(scene, confirm, "Leave", top - 2.0f * (RowHeight + RowGap), kit::DeepBerry);
        menu._leaveCaption = Caption(scene, leave.Object(), "Caption", notebook_texts::Leave, {0.0f, 0.0f},
                                     {RowWidth, RowHeight}, 44.0f, kit::White);
        menu._confirm = confirm;
        menu._stayButton = stay;
        menu._leaveButton = leave;
        confirm.SetActive(false);
    }

    overlay.SetActive(false);
    root.SetActive(true);
    return menu;
}
