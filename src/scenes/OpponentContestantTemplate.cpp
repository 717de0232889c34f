#include "contestants/AI.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"
#include "scenes/ContestantDressing.h"
#include "scenes/TemplateKit.h"
#include "scenes/TextFit.h"
#include "scenes/TurnTemplates.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using engine::AnimProperty;

constexpr std::array<engine::Colour, 6> Palette{{{0.35f, 0.62f, 0.98f, 1.0f},
                                                 {0.36f, 0.80f, 0.55f, 1.0f},
                                                 {0.66f, 0.50f, 0.95f, 1.0f},
                                                 {1.0f, 0.76f, 0.25f, 1.0f},
                                                 {0.98f, 0.55f, 0.72f, 1.0f},
                                                 {0.25f, 0.74f, 0.78f, 1.0f}}};

constexpr glm::vec2 BubbleSize{170.0f, 150.0f};
constexpr glm::vec2 BalloonSize{170.0f, 110.0f};
constexpr float BalloonRadius = 46.0f;
// Beside the head, to the right; a widened balloon moves right by half its growth, away from it.
constexpr glm::vec3 BubblePlace{1.15f, 1.7f, 0.0f};
constexpr float BubbleUnitsPerMetre = 160.0f;
constexpr float BubbleEdgeWidth = 3.0f;
constexpr engine::Colour BubbleEdgeColour{0.16f, 0.17f, 0.26f, 0.85f};

// The bubble pops out of its tail on "Open" and shrinks back into it on "Close"; like the
// question panel, a trigger for what it already does is only consumed.
engine::AnimatorGraphPtr BubbleGraph() {
    static const engine::AnimatorGraphPtr graph = [] {
        auto g = std::make_shared<engine::AnimatorGraph>();
        const glm::vec4 shut{0.0f, 0.0f, 1.0f, 0.0f};
        const glm::vec4 full{1.0f, 1.0f, 1.0f, 0.0f};
        g->states = {{"Closed", {0.0f, false, {engine::Hold("Balloon", AnimProperty::LocalScale, shut)}}},
                     {"Opening",
                      {0.3f,
                       false,
                       {engine::Tween("Balloon", AnimProperty::LocalScale, shut, full, 0.3f,
                                      engine::Ease::EaseOutBack)}}},
                     {"Open", {0.0f, false, {engine::Hold("Balloon", AnimProperty::LocalScale, full)}}},
                     {"Closing",
                      {0.2f,
                       false,
                       {engine::Tween("Balloon", AnimProperty::LocalScale, full, shut, 0.2f,
                                      engine::Ease::SmoothStep)}}}};
        g->transitions = kit::OpenCloseTransitions();
        return g;
    }();
    return graph;
}

// A thought bubble beside the head: the dots, then the answer, text or picture.
void AddSpeechBubble(engine::Scene& scene, engine::SceneObject& root, AI& ai) {
    engine::SceneObject& bubble = scene.CreateObject("SpeechBubble", &root);
    bubble.SetLocalPosition(BubblePlace);
    auto& canvas = bubble.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::CanvasMode::WorldSpace;
    canvas.referenceResolution = BubbleSize;
    canvas.unitsPerMetre = BubbleUnitsPerMetre;
    canvas.sortOrder = -5;
    auto& animator = bubble.AddComponent<engine::Animator>();
    animator.SetGraph(BubbleGraph());

    // Pivoted at its tail, so it grows out of it.
    engine::SceneObject& balloon = kit::Element(scene, bubble, "Balloon", {0.2f, 0.0f}, {0.2f, 0.0f},
                                                {0.0f, BubbleSize.y - BalloonSize.y}, BalloonSize);
    balloon.SetLocalScale({0.0f, 0.0f, 1.0f});
    // The tail, two small puffs below the balloon towards the head, then the balloon: each drawn
    // first as a dark rim a little larger, so the white reads on snow and bright sky too.
    const struct {
        const char* name;
        glm::vec2 at;
        float diameter;
    } puffs[] = {{"PuffBig", {-10.0f, -12.0f}, 26.0f}, {"PuffSmall", {-26.0f, -32.0f}, 14.0f}};
    engine::WeakRef<engine::ImageElement> shapes[2];
    for (const bool rim : {true, false}) {
        const float grow = rim ? 2.0f * BubbleEdgeWidth : 0.0f;
        const engine::Colour colour = rim ? BubbleEdgeColour : kit::White;
        for (const auto& puff : puffs) {
            const glm::vec2 size(puff.diameter + grow);
            kit::Rounded(kit::Element(scene, balloon, std::string(puff.name) + (rim ? "Edge" : ""),
                                      {0.2f, 0.0f}, {0.5f, 0.5f}, puff.at, size),
                         size, size.x * 0.5f, colour);
        }
        shapes[rim ? 0 : 1] = kit::Rounded(
            kit::Fill(scene, balloon, rim ? "ShapeEdge" : "Shape", rim ? -BubbleEdgeWidth : 0.0f),
            BalloonSize + glm::vec2(grow), BalloonRadius + 0.5f * grow, colour);
    }
    // Starts empty: the dots only advance a text of at most three characters.
    engine::SceneObject& answer = kit::Fill(scene, balloon, "AnswerText", 10.0f);
    ai._answerText = kit::Label(answer, "", 50.0f, kit::Ink);
    // Most answers are a few digits; a long one shrinks, then widens the balloon away from the head.
    auto& fit = TextFit::AddTo(*ai._answerText, BalloonSize.x - 20.0f, 26.0f, 50.0f);
    fit._maxGrowth = 160.0f;
    fit._grow = [bubbleRef = engine::WeakRef(bubble), canvasRef = engine::WeakRef<engine::Canvas>(canvas),
                 balloonRef = engine::WeakRef(*balloon.GetComponent<engine::UiRect>()), edge = shapes[0],
                 shape = shapes[1]](float growth) {
        if (engine::Canvas* c = canvasRef.Get()) {
            c->referenceResolution.x = BubbleSize.x + growth;
        }
        if (engine::SceneObject* b = bubbleRef.Get()) {
            b->SetLocalPosition(BubblePlace + glm::vec3(0.5f * growth / BubbleUnitsPerMetre, 0.0f, 0.0f));
        }
        if (engine::UiRect* rect = balloonRef.Get()) {
            rect->sizeDelta.x = BalloonSize.x + growth;
        }
        const auto width = [growth](float extra) {
            return static_cast<int>(std::lround(BalloonSize.x + growth + extra));
        };
        const auto height = [](float extra) { return static_cast<int>(std::lround(BalloonSize.y + extra)); };
        if (engine::ImageElement* e = edge.Get()) {
            e->image = kit::RoundedRect(width(2.0f * BubbleEdgeWidth), height(2.0f * BubbleEdgeWidth),
                                        BalloonRadius + BubbleEdgeWidth);
        }
        if (engine::ImageElement* w = shape.Get()) {
            w->image = kit::RoundedRect(width(0.0f), height(0.0f), BalloonRadius);
        }
    };
    ai._answerImage = kit::Element(scene, balloon, "AnswerImage", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                   {100.0f, 100.0f})
                          .AddComponent<engine::PictureWidget>();
    ai._canvasAnimator = animator;
}

} // namespace

engine::Colour OpponentBodyColour(int paletteIndex) {
    const int n = static_cast<int>(Palette.size());
    return Palette[static_cast<std::size_t>(((paletteIndex % n) + n) % n)];
}

engine::SceneObject& BuildOpponentContestant(engine::Scene& scene, int paletteIndex) {
    engine::Scene::Assembly assembly(scene);
    if (paletteIndex < 0) {
        // Counted while the scene is still being assembled too: components are listed as added.
        paletteIndex = static_cast<int>(scene.FindComponents<AI>(true).size());
    }
    ContestantColours colours;
    colours.body = OpponentBodyColour(paletteIndex);
    colours.legs = {0.30f, 0.32f, 0.45f, 1.0f};
    DressedContestant dressed = BuildDressedContestant(scene, "Opponent", colours);
    engine::SceneObject& root = *dressed.body.root;
    auto& ai = root.AddComponent<AI>();
    AddSpeechBubble(scene, root, ai);
    return root;
}
