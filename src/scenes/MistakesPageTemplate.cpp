#include "scenes/MistakesPageTemplate.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "scenes/TemplateKit.h"
#include "scenes/TextFit.h"
#include "ui/LocalisedText.h"
#include "ui/MistakesPage.h"
#include "ui/OrientationLayout.h"

#include <string>

namespace {

using engine::SceneObject;

// Over the pause menu's canvas, whose shade stays behind the card.
constexpr int SortOrder = 31;
const glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 CardSize{500.0f, 930.0f};
// In a wide window the card lies as a row: the two entries side by side under the title.
constexpr glm::vec2 WideCardSize{980.0f, 560.0f};
constexpr glm::vec2 WideReference{1000.0f, 580.0f};
constexpr float TitleY = CardSize.y * 0.5f - 50.0f;
// Two a page, so a picture question's pictures are drawn large enough to count slices and dots.
constexpr int EntriesPerPage = 2;
constexpr glm::vec2 SlotSize{470.0f, 345.0f};
constexpr float SlotGap = 12.0f;
// The question's band across the top of an entry, the mark under it, the two answers' columns
// under that, each named above its answer.
constexpr float QuestionY = 98.0f;
constexpr float QuestionPicture = 136.0f;
constexpr float MarkY = 8.0f;
// Wide enough for the longest language's words ("Später richtig beantwortet").
constexpr glm::vec2 MarkSize{420.0f, 34.0f};
constexpr float ColumnX = 117.0f;
constexpr float ColumnWidth = 226.0f;
constexpr float CaptionY = -30.0f;
constexpr float AnswerY = -106.0f;
constexpr float AnswerPicture = 124.0f;
constexpr float NavHeight = 84.0f;
// Dark enough on white to read at the captions' size (4.5:1 or more).
constexpr engine::Colour GivenInk{0.66f, 0.12f, 0.10f, 1.0f};
constexpr engine::Colour RightInk{0.05f, 0.42f, 0.20f, 1.0f};

SceneObject& Box(engine::Scene& scene, SceneObject& parent, std::string name, glm::vec2 at, glm::vec2 size) {
    SceneObject& object = kit::Element(scene, parent, std::move(name), Centre, Centre, at, size);
    kit::NoHits(object);
    return object;
}

engine::TextLabel& Caption(engine::Scene& scene, SceneObject& parent, std::string name, std::string_view text,
                           glm::vec2 at, glm::vec2 size, float fontSize, engine::Colour colour) {
    return kit::Label(Box(scene, parent, std::move(name), at, size), text, fontSize, colour);
}

// A caption in the interface's language, after a sign that says it without words; shrunk to its
// box should a language's words run longer.
engine::TextLabel& Says(engine::TextLabel& label, TextKey key, std::string_view sign, float width,
                        float minFontSize) {
    LocalisedText::Show(label, [key, prefix = std::string(sign)](const TextCatalogue& texts) {
        return prefix + std::string(texts.Get(key));
    });
    TextFit::AddTo(label, width, minFontSize, label.FontSize());
    return label;
}

engine::PictureWidget& Picture(engine::Scene& scene, SceneObject& parent, std::string name, glm::vec2 at,
                               float side) {
    return Box(scene, parent, std::move(name), at, {side, side}).AddComponent<engine::PictureWidget>();
}

MistakesPage::Slot Entry(engine::Scene& scene, SceneObject& card, int index, float y) {
    MistakesPage::Slot slot;
    SceneObject& root = Box(scene, card, "Entry" + std::to_string(index + 1), {0.0f, y}, SlotSize);
    kit::Rounded(root, SlotSize, 22.0f, kit::White);
    slot.root = root;

    engine::TextLabel& question = Caption(scene, root, "Question", "", {0.0f, QuestionY},
                                          {SlotSize.x - 30.0f, 130.0f}, 42.0f, kit::Ink);
    question.SetWrap(true);
    slot.question = question;
    const float pictureStep = QuestionPicture * 0.5f + 26.0f;
    slot.question1 = Picture(scene, root, "Picture1", {-pictureStep, QuestionY}, QuestionPicture);
    slot.question2 = Picture(scene, root, "Picture2", {pictureStep, QuestionY}, QuestionPicture);
    // The plus between the two pictures, as the question panel shows it.
    slot.plus = Caption(scene, root, "Plus", "+", {0.0f, QuestionY}, {44.0f, 70.0f}, 56.0f, kit::DeepCoral);

    SceneObject& mark = Box(scene, root, "RightLater", {0.0f, MarkY}, MarkSize);
    kit::Rounded(mark, MarkSize, MarkSize.y * 0.5f, kit::DeepMint);
    Says(Caption(scene, mark, "Caption", "", {0.0f, 0.0f}, MarkSize, 22.0f, kit::White),
         TextKey::AnsweredRightLater, "\u2713 ", MarkSize.x - 24.0f, 18.0f);
    slot.rightLaterMark = mark;

    // The two answers side by side, each named in words and with its sign, not by colour alone.
    Says(
        Caption(scene, root, "GivenCaption", "", {-ColumnX, CaptionY}, {ColumnWidth, 30.0f}, 24.0f, GivenInk),
        TextKey::YourAnswer, "\u2717 ", ColumnWidth, 18.0f);
    Says(Caption(scene, root, "RightCaption", "", {ColumnX, CaptionY}, {ColumnWidth, 30.0f}, 24.0f, RightInk),
         TextKey::RightAnswer, "\u2713 ", ColumnWidth, 18.0f);
    slot.given =
        Caption(scene, root, "Given", "", {-ColumnX, AnswerY}, {ColumnWidth, 70.0f}, 46.0f, GivenInk);
    slot.right = Caption(scene, root, "Right", "", {ColumnX, AnswerY}, {ColumnWidth, 70.0f}, 46.0f, RightInk);
    slot.givenPicture = Picture(scene, root, "GivenPicture", {-ColumnX, AnswerY}, AnswerPicture);
    slot.rightPicture = Picture(scene, root, "RightPicture", {ColumnX, AnswerY}, AnswerPicture);
    return slot;
}

engine::Button& NavButton(engine::Scene& scene, SceneObject& card, std::string name, std::string_view text,
                          glm::vec2 at, glm::vec2 size, engine::Colour colour, float fontSize) {
    SceneObject& object = kit::Element(scene, card, std::move(name), Centre, Centre, at, size);
    kit::Rounded(object, size, 24.0f, colour);
    Caption(scene, object, "Caption", text, {0.0f, 0.0f}, size, fontSize, kit::White);
    return object.AddComponent<engine::Button>();
}

engine::Button& NavButton(engine::Scene& scene, SceneObject& card, std::string name, TextKey text,
                          glm::vec2 at, glm::vec2 size, engine::Colour colour, float fontSize) {
    engine::Button& button = NavButton(scene, card, std::move(name), "", at, size, colour, fontSize);
    Says(*button.Object().FindChild("Caption")->GetComponent<engine::TextLabel>(), text, "", size.x - 24.0f,
         28.0f);
    return button;
}

} // namespace

MistakesPage& BuildMistakesPage(engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("Notebook");
    // Inactive while it is put together, so the page is created with every field set.
    root.SetActive(false);
    root.SetRunsWhilePaused(true);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = SortOrder;
    // Wide windows: the card lies as a row, its two entries side by side, as large as the screen allows.
    canvas.landscapeReference = WideReference;
    auto& page = root.AddComponent<MistakesPage>();
    auto& layout = root.AddComponent<OrientationLayout>();
    const auto place = [&layout](SceneObject& object, glm::vec2 wide, glm::vec2 wideSize) {
        auto* rect = object.GetComponent<engine::UiRect>();
        layout._placements.push_back({*rect, rect->AnchoredPosition(), rect->sizeDelta, wide, wideSize});
    };

    SceneObject& card = kit::Element(scene, root, "Card", Centre, Centre, {0.0f, 0.0f}, CardSize);
    kit::Rounded(card, CardSize, 36.0f, kit::Cream);
    place(card, {0.0f, 0.0f}, WideCardSize);
    page._page = card;
    const float wideTitleY = WideCardSize.y * 0.5f - 40.0f;
    engine::TextLabel& title =
        Says(Caption(scene, card, "Title", "", {-60.0f, TitleY}, {340.0f, 70.0f}, 50.0f, kit::Ink),
             TextKey::Mistakes, "", 340.0f, 34.0f);
    place(title.Object(), {-300.0f, wideTitleY}, {340.0f, 70.0f});
    page._pageNumber =
        Caption(scene, card, "PageNumber", "1 / 1", {180.0f, TitleY}, {110.0f, 50.0f}, 28.0f, kit::Ink);
    place(page._pageNumber->Object(), {400.0f, wideTitleY}, {110.0f, 50.0f});

    float y = TitleY - 50.0f - SlotGap - SlotSize.y * 0.5f;
    const float wideSlotY = wideTitleY - 40.0f - SlotGap - SlotSize.y * 0.5f;
    for (int i = 0; i < EntriesPerPage; ++i) {
        page._slots.push_back(Entry(scene, card, i, y));
        const float wideX = (static_cast<float>(i) - 0.5f) * (SlotSize.x + SlotGap);
        place(*page._slots.back().root, {wideX, wideSlotY}, SlotSize);
        y -= SlotSize.y + SlotGap;
    }
    const float lastBottom = y + SlotGap + SlotSize.y * 0.5f;
    SceneObject& empty = Box(scene, card, "Empty", {0.0f, 120.0f}, {440.0f, 80.0f});
    Says(kit::Label(empty, "", 38.0f, kit::Ink), TextKey::NoMistakesYet, "", 440.0f, 26.0f);
    place(empty, {0.0f, 40.0f}, {440.0f, 80.0f});
    page._empty = empty;

    const float navY = lastBottom - 16.0f - NavHeight * 0.5f;
    const float wideNavY = wideSlotY - SlotSize.y * 0.5f - SlotGap - NavHeight * 0.5f;
    const glm::vec2 arrowSize{84.0f, NavHeight};
    engine::Button& previous =
        NavButton(scene, card, "Previous", "\u25c0", {-190.0f, navY}, arrowSize, kit::DeepLilac, 34.0f);
    engine::Button& next =
        NavButton(scene, card, "Next", "\u25b6", {190.0f, navY}, arrowSize, kit::DeepLilac, 34.0f);
    engine::Button& back =
        NavButton(scene, card, "Back", TextKey::Back, {0.0f, navY}, {240.0f, NavHeight}, kit::DeepSky, 42.0f);
    place(previous.Object(), {-190.0f, wideNavY}, arrowSize);
    place(next.Object(), {190.0f, wideNavY}, arrowSize);
    place(back.Object(), {0.0f, wideNavY}, {240.0f, NavHeight});
    // Return, Space or Escape straight back to the menu.
    back.focusFirst = true;
    page._previousButton = previous;
    page._nextButton = next;
    page._backButton = back;

    root.SetActive(true);
    return page;
}
