/*
 * Builds the question panel's object tree and wires its components together, and makes the
 * animator graph that slides and fades it. The graph's clips act on the child named "Sheet", so
 * the root with the canvas stays put while the card and all it holds move as one. The builder
 * fills the viewer's references as it creates each widget; later steps read some of them back, so
 * the order of construction matters. A tap on a slot goes to the viewer with the slot's number,
 * while the gate holds the animator and the same buttons. The answer slots and the opponent's hint
 * share one area of the sheet.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"
#include "scenes/AnswerFrameCue.h"
#include "scenes/AnswerTileLayout.h"
#include "scenes/OpponentHint.h"
#include "scenes/TemplateKit.h"
#include "scenes/TurnTemplates.h"
#include "scenes/WidgetMirror.h"
#include "ui/AnswerGate.h"
#include "ui/AnswerKeys.h"
#include "ui/LocalisedText.h"
#include "ui/QuestionViewer.h"

#include <functional>
#include <string>

namespace {

using engine::AnimProperty;

// Layout in reference units (540 x 960): a card across the bottom of the screen, leaving the
// arena visible above it.
constexpr float Margin = 16.0f;
constexpr float Padding = 16.0f;
// Narrower than the sheet: on a 540 wide canvas the sheet is 508, which leaves 20 at each side.
constexpr float InnerWidth = 468.0f;
constexpr float QuestionHeight = 150.0f;
constexpr float SlotHeight = 84.0f; // a thumb-sized target
constexpr float SlotGap = 12.0f;
// 32 of padding, 150 for the question, 12 below it, three slots of 84 and two gaps of 12 make 470.
// The offsets in the builder repeat this sum from the top down, so a new row or gap has to be
// added in both places.
constexpr float SheetHeight = Padding * 2.0f + QuestionHeight + 12.0f + SlotHeight * 3.0f + SlotGap * 2.0f;
constexpr glm::vec4 OpenPlace{Margin, Margin, 0.0f, 0.0f};
// With the pivot at the sheet's bottom, y is -510, which puts its top edge 40 units below the
// canvas.
constexpr glm::vec4 ClosedPlace{Margin, -SheetHeight - 40.0f, 0.0f, 0.0f};
constexpr engine::Colour RestingFrame{0.80f, 0.79f, 0.98f, 1.0f};

// A clip of no length that pins both place and alpha, so a resting state doesn't depend on where
// the move before it stopped. Alpha travels in the first component of the vector.
engine::AnimClip Hold(glm::vec4 place, float alpha) {
    return {0.0f,
            false,
            {engine::Hold("Sheet", AnimProperty::LocalPosition, place),
             engine::Hold("Sheet", AnimProperty::Alpha, {alpha, 0, 0, 0})}};
}

engine::AnimClip Move(glm::vec4 from, glm::vec4 to, float fromAlpha, float toAlpha, float seconds,
                      engine::Ease ease) {
    return {seconds,
            false,
            {engine::Tween("Sheet", AnimProperty::LocalPosition, from, to, seconds, ease),
             engine::Tween("Sheet", AnimProperty::Alpha, {fromAlpha, 0, 0, 0}, {toAlpha, 0, 0, 0},
                           seconds * 0.6f, engine::Ease::Linear)}};
}

} // namespace

engine::AnimatorGraphPtr QuestionPanelGraph() {
    // Built on the first call and then shared by every panel, so nobody may change the graph for
    // one panel alone.
    static const engine::AnimatorGraphPtr graph = [] {
        auto g = std::make_shared<engine::AnimatorGraph>();
        // The four names must stay exactly those the shared transitions use. Opening eases with an
        // overshoot, so the sheet rises a little past its place and settles back; closing has
        // none.
        g->states = {{"Closed", Hold(ClosedPlace, 0.0f)},
                     {"Opening", Move(ClosedPlace, OpenPlace, 0.0f, 1.0f, 0.4f, engine::Ease::EaseOutBack)},
                     {"Open", Hold(OpenPlace, 1.0f)},
                     {"Closing", Move(OpenPlace, ClosedPlace, 1.0f, 0.0f, 0.3f, engine::Ease::SmoothStep)}};
        g->transitions = kit::OpenCloseTransitions();
        return g;
    }();
    return graph;
}

engine::SceneObject& BuildQuestionPanel(engine::Scene& scene) {
    engine::Scene::Assembly assembly(scene);
    engine::SceneObject& root = scene.CreateObject("QuestionPanel");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = 10;
    // Wide windows: the panel at the right, as tall as the screen allows below the pause button.
    canvas.landscapeArea = kit::LandscapePanelArea;
    // 540 x 502: the sheet with one margin below it and one above.
    canvas.landscapeReference = {540.0f, SheetHeight + 2.0f * Margin};
    auto& viewer = root.AddComponent<QuestionViewer>();
    auto& keys = root.AddComponent<AnswerKeys>();
    keys._viewer = viewer;
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetGraph(QuestionPanelGraph());
    auto& gate = root.AddComponent<AnswerGate>();
    gate._animator = animator;
    keys._gate = gate;

    engine::SceneObject& sheet = scene.CreateObject("Sheet", &root);
    {
        // Pinned at the bottom-left corner, so its local position is its anchored position
        // whatever the window's width: the controller moves it by absolute places.
        auto& rect = sheet.AddComponent<engine::UiRect>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 0.0f};
        rect.pivot = {0.0f, 0.0f};
        // The anchors span the parent's width, so this x is a difference, not a width: the sheet
        // is 32 narrower than the canvas, whatever that is.
        rect.sizeDelta = {-2.0f * Margin, SheetHeight};
        // The same pose and alpha as the Closed state, so the sheet is already out of sight before
        // the animator first writes to it.
        rect.SetAnchoredPosition(glm::vec2(ClosedPlace));
        rect.alpha = 0.0f;
    }
    // The width on the 540 wide reference only. On a wider canvas the rect stretches and the
    // nine-sliced shape follows it.
    const float sheetWidth = 540.0f - 2.0f * Margin;
    kit::Rounded(kit::Fill(scene, sheet, "Shape"), {sheetWidth, SheetHeight}, 40.0f,
                 {1.0f, 0.98f, 0.94f, 0.97f});

    // The question: a text, or two pictures with a plus sign between them.
    engine::SceneObject& card = kit::Element(scene, sheet, "QuestionCard", {0.5f, 1.0f}, {0.5f, 1.0f},
                                             {0.0f, -Padding}, {InnerWidth, QuestionHeight});
    kit::Rounded(card, {InnerWidth, QuestionHeight}, 30.0f, kit::White);
    engine::TextLabel& question =
        kit::Label(kit::Fill(scene, card, "QuestionText", 18.0f), "", 46.0f, kit::Ink);
    question.SetWrap(true);
    viewer._questionText = question;
    viewer._question1Image = kit::Element(scene, card, "Question1Image", {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {-128.0f, 0.0f}, {124.0f, 124.0f})
                                 .AddComponent<engine::PictureWidget>();
    // Each picture spans 66 to 190 from the card's middle, which leaves 39 clear on either side of
    // the 54 wide plus.
    viewer._question2Image = kit::Element(scene, card, "Question2Image", {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {128.0f, 0.0f}, {124.0f, 124.0f})
                                 .AddComponent<engine::PictureWidget>();
    // The plus is two crossed bars. The viewer holds only this horizontal one; the upright stroke
    // is its child and gets a mirror with this bar as the source.
    engine::SceneObject& plus =
        kit::Element(scene, card, "PlusImage", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {54.0f, 14.0f});
    auto& plusBar = plus.AddComponent<engine::PictureWidget>();
    plusBar.SetTint(kit::Coral);
    viewer._plusImage = plusBar;
    engine::SceneObject& stroke =
        kit::Element(scene, plus, "Stroke", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {14.0f, 54.0f});
    auto& strokeBar = stroke.AddComponent<engine::PictureWidget>();
    strokeBar.SetTint(kit::Coral);
    auto& mirror = stroke.AddComponent<WidgetMirror>();
    mirror._source = plusBar;
    mirror._target = strokeBar;

    // Three answer slots, each a big button: frame, card, number chip, answer, judgement badge.
    engine::WeakRef<engine::PictureWidget>* frames[] = {
        &viewer._answer1BorderImage, &viewer._answer2BorderImage, &viewer._answer3BorderImage};
    // Pointers to the viewer's own references, so the loop below can fill its separately named
    // fields by index.
    engine::WeakRef<engine::PictureWidget>* pictures[] = {&viewer._answer1Image, &viewer._answer2Image,
                                                          &viewer._answer3Image};
    engine::WeakRef<engine::TextLabel>* texts[] = {&viewer._answer1Text, &viewer._answer2Text,
                                                   &viewer._answer3Text};
    engine::WeakRef<engine::SceneObject>* rectangles[] = {&viewer._rectangle1Image, &viewer._rectangle2Image,
                                                          &viewer._rectangle3Image};
    const engine::Colour chips[] = {kit::DeepCoral, kit::DeepSky, kit::DeepLilac};
    // The click handlers keep this weak reference, so a tap that comes after the viewer has gone
    // does nothing.
    engine::WeakRef<QuestionViewer> viewerRef(viewer);
    auto& tiles = sheet.AddComponent<AnswerTileLayout>();
    // The same top, row size and gap that the loop uses to place the slots; change them together.
    tiles._top = -Padding - QuestionHeight - 12.0f;
    tiles._rowSize = {InnerWidth, SlotHeight};
    tiles._gap = SlotGap;
    // Slots count from 1 in object names, key digits, the cue and the click handler, but from 0 in
    // the arrays.
    for (int n = 1; n <= 3; ++n) {
        const std::string number = std::to_string(n);
        const float top =
            -Padding - QuestionHeight - 12.0f - static_cast<float>(n - 1) * (SlotHeight + SlotGap);
        // The tops fall at -178, -274 and -370, so the last slot ends at -454, one padding above
        // the sheet's bottom.
        engine::SceneObject& slot = kit::Element(scene, sheet, "Rectangle" + number, {0.5f, 1.0f},
                                                 {0.5f, 1.0f}, {0.0f, top}, {InnerWidth, SlotHeight});
        *rectangles[n - 1] = slot;
        auto& button = slot.AddComponent<engine::Button>();
        button.pressedScale = 0.96f;
        button.interactable = false; // until the panel rests open
        gate._buttons[static_cast<std::size_t>(n - 1)] = button;
        button.onClick = [viewerRef, n] {
            if (QuestionViewer* target = viewerRef.Get()) {
                target->OnAnwerClicked(n);
            }
        };

        constexpr float EdgeWidth = 3.0f;
        // The negative margin makes the edge reach 3 units beyond the slot on every side. Its
        // radius grows by the same 3, so the rim keeps an even width round the corners.
        engine::SceneObject& edge = kit::Fill(scene, slot, "Edge", -EdgeWidth);
        kit::NoHits(edge);
        engine::ImageElement& edgeShape =
            kit::Rounded(edge, {InnerWidth + 2.0f * EdgeWidth, SlotHeight + 2.0f * EdgeWidth},
                         30.0f + EdgeWidth, RestingFrame);

        engine::SceneObject& frame = kit::Fill(scene, slot, "Answer" + number + "Border");
        auto& tint = frame.AddComponent<engine::PictureWidget>();
        tint.SetTint(RestingFrame);
        // It carries the viewer's tint; the rounded shape below draws it.
        tint.SetEnabled(false);
        *frames[n - 1] = tint;
        auto& cue = frame.AddComponent<AnswerFrameCue>();
        cue._viewer = viewer;
        cue._slot = n;
        cue._frame = tint;
        cue._frameShape = kit::Rounded(frame, {InnerWidth, SlotHeight}, 30.0f, RestingFrame);
        cue._frameEdge = edgeShape;

        // The inset comes from the cue, so the cue has to exist before the card is made.
        engine::SceneObject& inner = kit::Fill(scene, slot, "Card", cue._restingThickness);
        kit::Rounded(inner, {InnerWidth - 12.0f, SlotHeight - 12.0f}, 25.0f, kit::White);
        cue._card = inner.GetComponent<engine::UiRect>();

        // Centred 40 in from the slot's left edge; a radius of half its size makes it a circle.
        engine::SceneObject& chip = kit::Element(scene, slot, "Key" + number, {0.0f, 0.5f}, {0.5f, 0.5f},
                                                 {40.0f, 0.0f}, {46.0f, 46.0f});
        kit::Rounded(chip, {46.0f, 46.0f}, 23.0f, chips[n - 1]);
        kit::Label(kit::Fill(scene, chip, "Digit"), number, 28.0f, kit::White);

        *texts[n - 1] =
            kit::Label(kit::Fill(scene, slot, "Answer" + number + "Text", 12.0f), "", 42.0f, kit::Ink);
        engine::SceneObject& picture = kit::Element(scene, slot, "Answer" + number + "Image", {0.5f, 0.5f},
                                                    {0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f});
        *pictures[n - 1] = picture.AddComponent<engine::PictureWidget>();

        engine::SceneObject& badge =
            kit::Element(scene, slot, "Badge", {1.0f, 0.5f}, {0.5f, 0.5f}, {-42.0f, 0.0f}, {54.0f, 54.0f});
        // The cue sits on the frame rather than on the badge, so it stays active while the badge
        // is switched off.
        cue._badge = badge;
        cue._badgeShape = kit::Rounded(badge, {54.0f, 54.0f}, 27.0f, kit::Mint);
        cue._badgeGlyph = kit::Label(kit::Fill(scene, badge, "Glyph"), "", 36.0f, kit::White);
        badge.SetActive(false);
        // The order is slot, picture, chip, badge. Each of them must have a UiRect, as the
        // pointers are dereferenced unchecked; the kit's elements come with one.
        tiles._slots[static_cast<std::size_t>(n - 1)] = {
            *slot.GetComponent<engine::UiRect>(), *picture.GetComponent<engine::UiRect>(),
            *chip.GetComponent<engine::UiRect>(), *badge.GetComponent<engine::UiRect>()};
    }

    // Has to follow the loop, which is what fills this reference.
    tiles._firstPicture = viewer._answer1Image;

    // On an opponent's turn the slots are hidden: say where the answer comes from instead, then
    // show the answer large, and after a miss the right one.
    const float slotsTop = -Padding - QuestionHeight - 12.0f;
    // 276, the full height of the three slots and their gaps, so the hint covers exactly the area
    // they leave.
    const float hintHeight = 3.0f * SlotHeight + 2.0f * SlotGap;
    engine::SceneObject& hint = kit::Element(scene, sheet, "OpponentHint", {0.5f, 1.0f}, {0.5f, 1.0f},
                                             {0.0f, slotsTop}, {InnerWidth, hintHeight});
    kit::NoHits(hint);
    engine::SceneObject& watch = kit::Fill(scene, hint, "Watch");
    engine::TextLabel& watchLine = kit::Label(watch, "", 34.0f, kit::Ink);
    watchLine.SetWrap(true);
    LocalisedText::Show(watchLine, TextKey::HintWatch);
    kit::NoHits(watch);
    engine::SceneObject& answer = kit::Fill(scene, hint, "Answer");
    kit::NoHits(answer);
    // Places an element by its centre, measured from the top middle of its parent: the answer text
    // at -112 with height 110 covers -57 to -167. The reference wrapper is needed because a plain
    // auto return type would copy the object.
    auto element = [&scene](engine::SceneObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        engine::SceneObject& made = kit::Element(scene, parent, name, {0.5f, 1.0f}, {0.5f, 0.5f}, at, size);
        kit::NoHits(made);
        return std::ref(made);
    };
    auto& follow = sheet.AddComponent<OpponentHint>();
    follow._caption =
        kit::Label(element(answer, "Caption", {0.0f, -26.0f}, {InnerWidth, 40.0f}), "", 28.0f, kit::Ink);
    follow._answerText =
        kit::Label(element(answer, "AnswerText", {0.0f, -112.0f}, {InnerWidth, 110.0f}), "", 72.0f, kit::Ink);
    follow._answerPicture = element(answer, "AnswerImage", {0.0f, -114.0f}, {140.0f, 140.0f})
                                .get()
                                .AddComponent<engine::PictureWidget>();
    // Reaches from -208 to -272, just inside the hint's 276.
    engine::SceneObject& right = element(answer, "Right", {0.0f, -240.0f}, {InnerWidth, 64.0f});
    follow._rightText = kit::Label(kit::Fill(scene, right, "Text"), "", 34.0f, kit::Ink);
    follow._rightPicture =
        kit::Element(scene, right, "Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {110.0f, 0.0f}, {64.0f, 64.0f})
            .AddComponent<engine::PictureWidget>();
    // The watcher lives on the sheet, which stays active while the hint comes and goes.
    follow._viewer = viewer;
    // Only the first slot is watched, standing for all three. The loop has filled this reference
    // by now.
    follow._watched = *rectangles[0];
    follow._shown = hint;
    follow._watchLine = watch;
    follow._answer = answer;
    follow._right = right;
    return root;
}
