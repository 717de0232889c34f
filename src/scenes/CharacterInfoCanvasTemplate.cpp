#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"
#include "scenes/TemplateKit.h"
#include "scenes/TextFit.h"
#include "scenes/TurnTemplates.h"
#include "ui/CharacterInfoUI.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <vector>

namespace {

using engine::AnimProperty;

constexpr glm::vec2 PlateSize{236.0f, 60.0f};
constexpr float NameLeft = 66.0f;
constexpr float NameWidth = PlateSize.x - NameLeft - 14.0f;
constexpr float NameFontSize = 30.0f;
// Smallest name size: about 19 screen pixels at the camera's distance, still easy to read.
constexpr float NameMinFontSize = 22.0f;
// Enough for 16 wide letters, or the longest joke name, at the smallest size; no more, so that
// two neighbours' plates 3 m apart, both at their widest, still leave a gap.
constexpr float MaxGrowth = 200.0f;
// A dark rim around the white plate: it reads on snow and bright sky as on grass.
constexpr float EdgeWidth = 3.0f;
constexpr engine::Colour EdgeColour{0.16f, 0.17f, 0.26f, 0.85f};
constexpr float CrossInset = 10.0f;

// A cross mark is drawn like a pen stroke on "start": it grows from its left end.
engine::AnimatorGraphPtr StrikeGraph(float delaySeconds) {
    auto graph = std::make_shared<engine::AnimatorGraph>();
    const float end = delaySeconds + 0.22f;
    graph->states = {{"Off", {0.0f, false, {engine::Hold("", AnimProperty::LocalScale, {0, 1, 1, 0})}}},
                     {"Strike",
                      {end,
                       false,
                       {{"",
                         AnimProperty::LocalScale,
                         {{0.0f, {0, 1, 1, 0}}, {delaySeconds, {0, 1, 1, 0}}, {end, {1, 1, 1, 0}}},
                         engine::Ease::EaseOut}}}}};
    graph->transitions = {{"Off", "Strike", {engine::IfBool("start")}},
                          {"Strike", "Off", {engine::IfBool("start", false)}}};
    return graph;
}

} // namespace

engine::SceneObject& BuildCharacterInfoCanvas(engine::Scene& scene) {
    engine::Scene::Assembly assembly(scene);
    engine::SceneObject& root = scene.CreateObject("CharacterInfoCanvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::CanvasMode::WorldSpace;
    canvas.referenceResolution = PlateSize;
    canvas.unitsPerMetre = 155.0f;
    // A neighbour at the screen's edge still shows its whole name.
    canvas.keepOnScreenMargin = 6.0f;
    // Under the screen's panels.
    canvas.sortOrder = -10;
    auto& info = root.AddComponent<CharacterInfoUI>();

    engine::SceneObject& edge = kit::Fill(scene, root, "PlateEdge", -EdgeWidth);
    engine::ImageElement& edgeShape = kit::Rounded(edge, PlateSize + glm::vec2(2.0f * EdgeWidth),
                                                   PlateSize.y * 0.5f + EdgeWidth, EdgeColour);
    engine::SceneObject& plate = kit::Fill(scene, root, "Plate");
    engine::ImageElement& plateShape = kit::Rounded(plate, PlateSize, PlateSize.y * 0.5f, kit::White);

    // The first text label of the label: CharacterInfoUI takes it for the name.
    engine::SceneObject& name = kit::Element(scene, root, "Name", {0.0f, 0.5f}, {0.0f, 0.5f},
                                             {NameLeft, 0.0f}, {NameWidth, PlateSize.y - 8.0f});
    auto& nameText = kit::Label(name, "", NameFontSize, kit::Ink, engine::TextAlign::Left);

    engine::SceneObject& flagBack =
        kit::Element(scene, root, "FlagEdge", {0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {48.0f, 34.0f});
    kit::Rounded(flagBack, {48.0f, 34.0f}, 6.0f, {0.85f, 0.86f, 0.92f, 1.0f});
    info._flag =
        kit::Element(scene, flagBack, "Flag", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 30.0f})
            .AddComponent<engine::PictureWidget>();

    // Two strokes crossing the whole plate, the second a moment after the first.
    const struct {
        const char* name;
        float y;
        float degrees;
        float delay;
    } strokes[] = {{"CrossRising", -19.0f, 9.0f, 0.0f}, {"CrossFalling", 19.0f, -9.0f, 0.12f}};
    std::vector<engine::WeakRef<engine::ImageElement>> crossShapes;
    for (const auto& stroke : strokes) {
        engine::SceneObject& cross =
            kit::Element(scene, root, stroke.name, {0.0f, 0.5f}, {0.0f, 0.5f}, {CrossInset, stroke.y},
                         {PlateSize.x - 2.0f * CrossInset, 7.0f});
        crossShapes.emplace_back(
            kit::Rounded(cross, {PlateSize.x - 2.0f * CrossInset, 7.0f}, 3.5f, kit::Berry));
        cross.SetLocalEulerAngles({0.0f, 0.0f, stroke.degrees});
        cross.SetLocalScale({0.0f, 1.0f, 1.0f});
        auto& animator = cross.AddComponent<engine::Animator>();
        animator.SetGraph(StrikeGraph(stroke.delay));
        info._crossAnimators.emplace_back(animator);
    }

    // A long name first shrinks, then widens the plate (the canvas is centred over the head, so it
    // grows evenly to both sides) with its rim and strokes.
    auto& fit = root.AddComponent<TextFit>();
    fit._label = nameText;
    fit._maxFontSize = NameFontSize;
    fit._minFontSize = NameMinFontSize;
    fit._width = NameWidth;
    fit._maxGrowth = MaxGrowth;
    fit._grow = [canvasRef = engine::WeakRef<engine::Canvas>(canvas), edgeRef = engine::WeakRef(edgeShape),
                 plateRef = engine::WeakRef(plateShape),
                 nameRef = engine::WeakRef(*name.GetComponent<engine::UiRect>()), crossShapes](float growth) {
        const glm::vec2 size = PlateSize + glm::vec2(growth, 0.0f);
        const auto pixels = [](glm::vec2 v) { return glm::ivec2(glm::round(v)); };
        if (engine::Canvas* c = canvasRef.Get()) {
            c->referenceResolution = size;
        }
        if (engine::ImageElement* e = edgeRef.Get()) {
            const glm::ivec2 p = pixels(size + glm::vec2(2.0f * EdgeWidth));
            e->image = kit::RoundedRect(p.x, p.y, PlateSize.y * 0.5f + EdgeWidth);
        }
        if (engine::ImageElement* p = plateRef.Get()) {
            const glm::ivec2 q = pixels(size);
            p->image = kit::RoundedRect(q.x, q.y, PlateSize.y * 0.5f);
        }
        if (engine::UiRect* n = nameRef.Get()) {
            n->sizeDelta.x = NameWidth + growth;
        }
        for (const auto& ref : crossShapes) {
            if (engine::ImageElement* cross = ref.Get()) {
                const float width = size.x - 2.0f * CrossInset;
                cross->image = kit::RoundedRect(static_cast<int>(std::lround(width)), 7, 3.5f);
                if (auto* rect = cross->Object().GetComponent<engine::UiRect>()) {
                    rect->sizeDelta.x = width;
                }
            }
        }
    };
    return root;
}
