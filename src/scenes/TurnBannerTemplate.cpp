#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/UiRect.h"
#include "scenes/TemplateKit.h"
#include "scenes/TextFit.h"
#include "scenes/TurnTemplates.h"
#include "ui/LocalisedText.h"
#include "ui/TurnUI.h"

namespace {

using engine::AnimProperty;

// The banner's canvas matches the reference width, so a band is always 540 units across and
// places along it are fixed: off the left edge, the middle, off the right edge.
constexpr float Width = 540.0f;
// A ribbon at the very top, above the challenger's name plate and head, which the camera frames
// in the upper middle of the screen, and left of the pause button on the right.
constexpr float PauseCornerWidth = 104.0f;
constexpr glm::vec2 BoxSize{Width - PauseCornerWidth - 12.0f, 96.0f};
constexpr float Centre = 10.0f + BoxSize.x * 0.5f;
constexpr float OffLeft = -300.0f;
constexpr float OffRight = Width + 300.0f;
constexpr float TopMargin = 6.0f;
constexpr float TextWidth = BoxSize.x - 28.0f;
constexpr float NameFontSize = 44.0f;
// Still clear on a phone: the longest joke name and 16 wide letters fit at about 24.
constexpr float NameMinFontSize = 22.0f;

constexpr float SlideSeconds = 0.35f;
constexpr float HoldSeconds = 1.25f;
constexpr float OutSeconds = 0.3f;

// "start" plays the box once: in from the right, a hold, out to the left. A second "start" while
// it plays restarts it with the new name; afterwards it waits off screen again.
engine::AnimatorGraphPtr SlideGraph(float y) {
    const float in = SlideSeconds;
    const float out = in + HoldSeconds;
    const float end = out + OutSeconds;
    engine::AnimTrack slide{"",
                            AnimProperty::LocalPosition,
                            {{0.0f, {OffRight, y, 0, 0}},
                             {in, {Centre, y, 0, 0}},
                             {out, {Centre, y, 0, 0}},
                             {end, {OffLeft, y, 0, 0}}},
                            engine::Ease::EaseOut};
    // Seen only while it plays (an inactive object would stop its own animator).
    engine::AnimTrack show = engine::Hold("", AnimProperty::Alpha, {1, 0, 0, 0});
    auto graph = std::make_shared<engine::AnimatorGraph>();
    graph->states = {{"Idle",
                      {0.0f,
                       false,
                       {engine::Hold("", AnimProperty::LocalPosition, {OffRight, y, 0, 0}),
                        engine::Hold("", AnimProperty::Alpha, {0, 0, 0, 0})}}},
                     {"Play", {end, false, {slide, show}}}};
    graph->transitions = {{"Idle", "Play", {engine::Trigger("start")}},
                          {"Play", "Play", {engine::Trigger("start")}},
                          {"Play", "Idle", {}, true}};
    return graph;
}

// A text rides inside the box (a child of it): it fades in once the box has nearly arrived and
// leaves with the box, so the box never slides away empty.
engine::AnimatorGraphPtr TextGraph(float delaySeconds) {
    const float in = SlideSeconds * 0.6f + delaySeconds;
    const float shown = in + 0.15f;
    const float hide = SlideSeconds + HoldSeconds + OutSeconds - 0.05f;
    const float gone = SlideSeconds + HoldSeconds + OutSeconds;
    engine::AnimTrack fade{"",
                           AnimProperty::Alpha,
                           {{0.0f, {0, 0, 0, 0}},
                            {in, {0, 0, 0, 0}},
                            {shown, {1, 0, 0, 0}},
                            {hide, {1, 0, 0, 0}},
                            {gone, {0, 0, 0, 0}}},
                           engine::Ease::SmoothStep};
    auto graph = std::make_shared<engine::AnimatorGraph>();
    graph->states = {{"Idle", {0.0f, false, {engine::Hold("", AnimProperty::Alpha, {0, 0, 0, 0})}}},
                     {"Play", {gone, false, {fade}}}};
    graph->transitions = {{"Idle", "Play", {engine::Trigger("start")}},
                          {"Play", "Play", {engine::Trigger("start")}},
                          {"Play", "Idle", {}, true}};
    return graph;
}

} // namespace

engine::SceneObject& BuildTurnBanner(engine::Scene& scene) {
    engine::Scene::Assembly assembly(scene);
    engine::SceneObject& root = scene.CreateObject("TurnBanner");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = 20;
    canvas.landscapeArea = kit::LandscapeArenaArea;
    canvas.landscapeReference = kit::LandscapeArenaReference;
    auto& banner = root.AddComponent<TurnUI>();

    // A band along the top edge; its children are placed from its left middle, so their local
    // positions are their places along it.
    engine::SceneObject& band = scene.CreateObject("Band", &root);
    auto& bandRect = band.AddComponent<engine::UiRect>();
    bandRect.anchorMin = {0.0f, 1.0f};
    bandRect.anchorMax = {1.0f, 1.0f};
    bandRect.pivot = {0.0f, 1.0f};
    bandRect.sizeDelta = {0.0f, BoxSize.y + 2.0f * TopMargin};
    const float boxY = -(TopMargin + BoxSize.y * 0.5f);

    engine::SceneObject& background =
        kit::Element(scene, band, "Background", {0.0f, 1.0f}, {0.5f, 0.5f}, {OffRight, boxY}, BoxSize);
    // Deep enough for the white name and the yellow "turn!" (5:1 and more).
    kit::Rounded(background, BoxSize, 34.0f, {0.30f, 0.25f, 0.78f, 0.96f});
    auto& backgroundAnimator = background.AddComponent<engine::Animator>();
    // Anchored at the band's top-left, so the box's local y is its centre's offset from the top.
    backgroundAnimator.SetGraph(SlideGraph(boxY));

    engine::SceneObject& name = kit::Element(scene, background, "NameText", {0.5f, 0.5f}, {0.5f, 0.5f},
                                             {0.0f, 14.0f}, {TextWidth, 56.0f});
    banner._text = kit::Label(name, "", NameFontSize, kit::White);
    TextFit::AddTo(*banner._text, TextWidth, NameMinFontSize, NameFontSize);
    auto& text1 = name.AddComponent<engine::Animator>();
    text1.SetGraph(TextGraph(0.0f));

    engine::SceneObject& turn = kit::Element(scene, background, "TurnText", {0.5f, 0.5f}, {0.5f, 0.5f},
                                             {0.0f, -25.0f}, {TextWidth, 32.0f});
    LocalisedText::Show(kit::Label(turn, "", 28.0f, kit::Sun), TextKey::BannerTurn);
    auto& text2 = turn.AddComponent<engine::Animator>();
    text2.SetGraph(TextGraph(0.06f));

    banner._backgroundAnimator = backgroundAnimator;
    banner._text1Animator = text1;
    banner._text2Animator = text2;
    return root;
}
