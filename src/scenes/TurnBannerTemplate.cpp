#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/UiRect.h"
#include "scenes/TemplateKit.h"
#include "scenes/TurnTemplates.h"
#include "ui/TurnUI.h"

namespace {

using engine::AnimProperty;

// The banner's canvas matches the reference width, so a band is always 540 units across and
// places along it are fixed: off the left edge, the middle, off the right edge.
constexpr float Width = 540.0f;
constexpr float Centre = Width * 0.5f;
constexpr float OffLeft = -360.0f;
constexpr float OffRight = Width + 360.0f;

// "start" plays the element once: in from one side, a hold, out to the other. A second "start"
// while it plays restarts it with the new name; afterwards it waits off screen again.
engine::AnimatorGraphPtr SlideGraph(float y, float from, float to, float delay, float hold) {
    const float in = delay + 0.35f;
    const float out = in + hold;
    const float end = out + 0.3f;
    engine::AnimTrack slide{"",
                            AnimProperty::LocalPosition,
                            {{0.0f, {from, y, 0, 0}},
                             {delay, {from, y, 0, 0}},
                             {in, {Centre, y, 0, 0}},
                             {out, {Centre, y, 0, 0}},
                             {end, {to, y, 0, 0}}},
                            engine::Ease::EaseOut};
    // Seen only while it plays (an inactive object would stop its own animator).
    engine::AnimTrack show = engine::Hold("", AnimProperty::Alpha, {1, 0, 0, 0});
    auto graph = std::make_shared<engine::AnimatorGraph>();
    graph->states = {{"Idle",
                      {0.0f,
                       false,
                       {engine::Hold("", AnimProperty::LocalPosition, {from, y, 0, 0}),
                        engine::Hold("", AnimProperty::Alpha, {0, 0, 0, 0})}}},
                     {"Play", {end, false, {slide, show}}}};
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
    canvas.matchWidthOrHeight = 0.0f;
    canvas.sortOrder = 20;
    auto& banner = root.AddComponent<TurnUI>();

    // A band across the middle of the screen, where the panel is closed while the banner plays; its children
    // are placed from its left middle, so their local positions are their places along it.
    engine::SceneObject& band = scene.CreateObject("Band", &root);
    auto& bandRect = band.AddComponent<engine::UiRect>();
    bandRect.anchorMin = {0.0f, 0.8f};
    bandRect.anchorMax = {1.0f, 0.8f};
    bandRect.pivot = {0.0f, 0.5f};
    bandRect.sizeDelta = {0.0f, 200.0f};

    engine::SceneObject& background = kit::Element(scene, band, "Background", {0.0f, 0.5f}, {0.5f, 0.5f},
                                                   {OffRight, 0.0f}, {430.0f, 150.0f});
    kit::Rounded(background, {430.0f, 150.0f}, 40.0f, {0.40f, 0.36f, 0.92f, 0.94f});
    engine::SceneObject& stripe =
        kit::Element(scene, background, "Stripe", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, {300.0f, 8.0f});
    kit::Rounded(stripe, {300.0f, 8.0f}, 4.0f, kit::Sun);
    auto& backgroundAnimator = background.AddComponent<engine::Animator>();
    backgroundAnimator.SetGraph(SlideGraph(0.0f, OffRight, OffLeft, 0.0f, 1.25f));

    engine::SceneObject& name =
        kit::Element(scene, band, "NameText", {0.0f, 0.5f}, {0.5f, 0.5f}, {OffLeft, 24.0f}, {420.0f, 64.0f});
    banner._text = kit::Label(name, "", 50.0f, kit::White);
    auto& text1 = name.AddComponent<engine::Animator>();
    text1.SetGraph(SlideGraph(24.0f, OffLeft, OffRight, 0.08f, 1.1f));

    engine::SceneObject& turn =
        kit::Element(scene, band, "TurnText", {0.0f, 0.5f}, {0.5f, 0.5f}, {OffLeft, -32.0f}, {420.0f, 46.0f});
    kit::Label(turn, "turn!", 36.0f, kit::Sun);
    auto& text2 = turn.AddComponent<engine::Animator>();
    text2.SetGraph(SlideGraph(-32.0f, OffLeft, OffRight, 0.16f, 1.0f));

    banner._backgroundAnimator = backgroundAnimator;
    banner._text1Animator = text1;
    banner._text2Animator = text2;
    return root;
}
