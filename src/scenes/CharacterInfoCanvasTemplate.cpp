#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"
#include "scenes/TemplateKit.h"
#include "scenes/TurnTemplates.h"
#include "ui/CharacterInfoUI.h"

#include <algorithm>

namespace {

using engine::AnimProperty;

constexpr glm::vec2 PlateSize{236.0f, 60.0f};
constexpr float NameLeft = 66.0f;
constexpr float NameWidth = PlateSize.x - NameLeft - 14.0f;
constexpr float NameFontSize = 30.0f;

// Shrinks the name's font until the longest joke name fits on the plate.
class NameFit : public engine::Component {
public:
    engine::WeakRef<engine::TextLabel> _name;

protected:
    void OnFrame() override {
        engine::TextLabel* name = _name.Get();
        if (name == nullptr || name->Text() == _fitted) {
            return;
        }
        name->SetFontSize(NameFontSize);
        const float width = name->MeasuredWidth();
        if (width > NameWidth) {
            name->SetFontSize(std::max(12.0f, NameFontSize * NameWidth / width));
        }
        _fitted = name->Text();
    }

private:
    std::string _fitted;
};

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
    // Under the screen's panels.
    canvas.sortOrder = -10;
    auto& info = root.AddComponent<CharacterInfoUI>();

    engine::SceneObject& plate = kit::Fill(scene, root, "Plate");
    kit::Rounded(plate, PlateSize, PlateSize.y * 0.5f, {1.0f, 1.0f, 1.0f, 0.92f});

    // The first text label of the label: CharacterInfoUI takes it for the name.
    engine::SceneObject& name = kit::Element(scene, root, "Name", {0.0f, 0.5f}, {0.0f, 0.5f},
                                             {NameLeft, 0.0f}, {NameWidth, PlateSize.y - 8.0f});
    auto& nameText = kit::Label(name, "", NameFontSize, kit::Ink, engine::TextAlign::Left);
    root.AddComponent<NameFit>()._name = nameText;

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
    for (const auto& stroke : strokes) {
        engine::SceneObject& cross = kit::Element(scene, root, stroke.name, {0.0f, 0.5f}, {0.0f, 0.5f},
                                                  {10.0f, stroke.y}, {PlateSize.x - 20.0f, 7.0f});
        kit::Rounded(cross, {PlateSize.x - 20.0f, 7.0f}, 3.5f, kit::Berry);
        cross.SetLocalEulerAngles({0.0f, 0.0f, stroke.degrees});
        cross.SetLocalScale({0.0f, 1.0f, 1.0f});
        auto& animator = cross.AddComponent<engine::Animator>();
        animator.SetGraph(StrikeGraph(stroke.delay));
        info._crossAnimators.emplace_back(animator);
    }
    return root;
}
