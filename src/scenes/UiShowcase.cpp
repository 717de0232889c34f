/*
 * Builds a small interface demo in code, one object at a time under a single root that carries the
 * canvas. Local helpers make the shared disc image, centred elements, tinted panels and the
 * badge's animation graph, and AddUiShowcase places their results from the top of the screen to
 * the bottom. Control then passes to the components: the button's click handler rewrites its own
 * caption and triggers the badge's animator. The badge is therefore built before the button, whose
 * handler needs a reference to its animator.
 */
#include "scenes/UiShowcase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "scenes/TemplateKit.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using engine::Colour;

// A soft-edged white disc, tinted by each element that shows it.
engine::ImagePtr MakeDisc(int size) {
    auto image = std::make_shared<engine::Image>(size, size);
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, hence the half. The last unit inside the
            // rim becomes the soft edge: at size 128, pixel (0, 64) lies about 63.5 from the
            // centre, so edge is about 0.498 and alpha 126, while the corner (0, 0) lies about
            // 89.8 away and clamps to 0.
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const float edge = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Four bytes a pixel, row after row.
            std::uint8_t* p = image->Pixels() + static_cast<std::size_t>((y * size + x) * 4);
            // White even where alpha is 0, so that smoothing between neighbouring pixels brings no
            // dark fringe into the rim.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(edge * 255.0f);
        }
    }
    // The pixels were written through a raw pointer, so the image is told of the change only after
    // the last write.
    image->Touch();
    return image;
}

// An element centred on its anchor point.
engine::SceneObject& Element(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // With the pivot in the middle, position is the offset of the element's centre from the
    // anchor, not of a corner.
    return kit::Element(scene, parent, std::move(name), anchor, {0.5f, 0.5f}, position, size);
}

using kit::Label;

engine::PictureWidget& Panel(engine::SceneObject& object, Colour tint) {
    auto& picture = object.AddComponent<engine::PictureWidget>();
    picture.SetTint(tint);
    return picture;
}

// The badge bobs gently forever and spins once on the trigger "Spin".
engine::AnimatorGraphPtr BadgeGraph() {
    using engine::AnimProperty;
    auto graph = std::make_shared<engine::AnimatorGraph>();
    // The first and last keys are equal, so the loop restarts without a jump.
    engine::AnimClip idle{2.0f,
                          true,
                          {{"",
                            AnimProperty::LocalScale,
                            {{0.0f, {1, 1, 1, 0}}, {1.0f, {1.12f, 1.12f, 1, 0}}, {2.0f, {1, 1, 1, 0}}},
                            engine::Ease::SmoothStep}}};
    // A full turn ends looking as it began, so going back to Idle shows no snap.
    engine::AnimClip spin{0.6f,
                          false,
                          {engine::Tween("", AnimProperty::LocalRotation, {0, 0, 0, 0}, {0, 0, 360, 0}, 0.6f,
                                         engine::Ease::EaseOut)}};
    graph->states = {{"Idle", idle}, {"Spin", spin}};
    // Spin goes back to Idle with no trigger: its condition list is empty and the flag makes it
    // wait for the clip's end.
    graph->transitions = {{"", "Spin", {engine::Trigger("Spin")}}, {"Spin", "Idle", {}, true}};
    return graph;
}

} // namespace

void AddUiShowcase(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("UiShowcase");
    root.AddComponent<engine::Canvas>();
    const Colour ink{0.12f, 0.12f, 0.16f, 1.0f};
    const Colour white{1.0f, 1.0f, 1.0f, 1.0f};

    // A card across the top with greetings in several scripts.
    engine::SceneObject& card = Element(scene, root, "Card", {0.5f, 1.0f}, {0.0f, -24.0f}, {-48.0f, 330.0f});
    // Element centres everything, so the card's rect is changed afterwards: anchored to both top
    // corners, its width of -48 means the canvas width less 48, and with the pivot on the top edge
    // the -24 is the gap above it.
    auto& cardRect = *card.GetComponent<engine::UiRect>();
    cardRect.anchorMin = {0.0f, 1.0f};
    cardRect.anchorMax = {1.0f, 1.0f};
    cardRect.pivot = {0.5f, 1.0f};
    Panel(card, {1.0f, 0.97f, 0.9f, 0.94f});
    Label(Element(scene, card, "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {460.0f, 56.0f}), "Brainfall", 48.0f,
          {0.95f, 0.42f, 0.2f, 1.0f});
    const char* lines[] = {
        "Latin: Zo\u00eb\u2019s quiz, caf\u00e9 & na\u00efve",
        "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac: \u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1",
        // In brackets: one text in two pieces, not two entries with a comma missing.
        ("\u0420\u0443\u0441\u0441\u043a\u0438\u0439: \u041f\u0440\u0438\u0432\u0435\u0442, "
         "\u043c\u0438\u0440"),
        "\u010ce\u0161tina: P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148"};
    // The count must match lines. Rows sit 52 apart from -110 to -266, and the last, 44 high, ends
    // at -288, inside the card's 330.
    for (int i = 0; i < 4; ++i) {
        Label(Element(scene, card, "Line" + std::to_string(i), {0.5f, 1.0f},
                      {0.0f, -110.0f - 52.0f * static_cast<float>(i)}, {460.0f, 44.0f}),
              lines[i], 28.0f, ink, engine::TextAlign::Left);
    }

    // Tinted pictures: the same disc in three colours, and plain tinted tiles beneath.
    const engine::ImagePtr disc = MakeDisc(128);
    const Colour tints[] = {
        {0.95f, 0.3f, 0.35f, 1.0f}, {0.3f, 0.75f, 0.4f, 1.0f}, {0.25f, 0.5f, 0.95f, 1.0f}};
    // One column per tint, centred at x = -150, 0 and 150; elements 110 wide leave gaps of 40.
    for (int i = 0; i < 3; ++i) {
        const float x = -150.0f + 150.0f * static_cast<float>(i);
        engine::SceneObject& dot =
            Element(scene, root, "Disc" + std::to_string(i), {0.5f, 0.5f}, {x, 70.0f}, {110.0f, 110.0f});
        auto& image = dot.AddComponent<engine::ImageElement>();
        // All three discs and the badge share one image; only the element's colour differs.
        image.image = disc;
        image.colour = tints[i];
        engine::SceneObject& tile =
            Element(scene, root, "Tile" + std::to_string(i), {0.5f, 0.5f}, {x, -50.0f}, {110.0f, 60.0f});
        // Each channel is mixed with 40% white so the dark caption stays readable: the first
        // tint's 0.95, 0.3, 0.35 becomes 0.97, 0.58, 0.61.
        Panel(tile, {tints[i].r * 0.6f + 0.4f, tints[i].g * 0.6f + 0.4f, tints[i].b * 0.6f + 0.4f, 1.0f});
        Label(Element(scene, tile, "Caption", {0.5f, 0.5f}, {}, {110.0f, 60.0f}), std::to_string(i + 1),
              30.0f, ink);
    }

    // An animated badge in the bottom corner, spun by the button.
    engine::SceneObject& badge = Element(scene, root, "Badge", {1.0f, 0.0f}, {-60.0f, 60.0f}, {72.0f, 72.0f});
    auto& badgeImage = badge.AddComponent<engine::ImageElement>();
    badgeImage.image = disc;
    badgeImage.colour = {1.0f, 0.8f, 0.2f, 1.0f};
    Label(Element(scene, badge, "Mark", {0.5f, 0.5f}, {}, {72.0f, 72.0f}), "?", 40.0f, white);
    auto& animator = badge.AddComponent<engine::Animator>();
    animator.SetGraph(BadgeGraph());

    // The text field, with a placeholder.
    engine::SceneObject& field =
        Element(scene, root, "NameField", {0.5f, 0.0f}, {0.0f, 300.0f}, {440.0f, 80.0f});
    Panel(field, white);
    auto& input = field.AddComponent<engine::InputField>();
    input.characterLimit = 20;
    // The typed text and the hint have the same place, size, font size and alignment, so the first
    // letter typed appears where the hint began.
    auto& typed = Label(Element(scene, field, "Text", {0.5f, 0.5f}, {}, {400.0f, 60.0f}), "", 34.0f, ink,
                        engine::TextAlign::Left);
    auto& hint = Label(Element(scene, field, "Placeholder", {0.5f, 0.5f}, {}, {400.0f, 60.0f}),
                       "Type your name\u2026", 34.0f, {0.55f, 0.55f, 0.6f, 1.0f}, engine::TextAlign::Left);
    input.textLabel = &typed;
    input.placeholder = &hint;

    // The button counts its clicks and spins the badge.
    engine::SceneObject& button =
        Element(scene, root, "PressButton", {0.5f, 0.0f}, {0.0f, 150.0f}, {320.0f, 96.0f});
    Panel(button, {0.98f, 0.55f, 0.2f, 1.0f});
    auto& caption =
        Label(Element(scene, button, "Caption", {0.5f, 0.5f}, {}, {300.0f, 80.0f}), "Press me", 38.0f, white);
    // The caption covers most of the button, so it is taken out of hit testing and taps reach the
    // button itself.
    caption.Object().GetComponent<engine::UiRect>()->raycastTarget = false;
    auto& press = button.AddComponent<engine::Button>();
    // Weak references, because the handler may outlive the label or the badge; each is checked on
    // its own, so losing one does not stop the other.
    engine::WeakRef<engine::TextLabel> captionRef(caption);
    engine::WeakRef<engine::Animator> badgeRef(animator);
    // The count lives inside the handler, which is why the lambda is mutable; the first click
    // shows "Pressed 1×".
    press.onClick = [captionRef, badgeRef, clicks = 0]() mutable {
        ++clicks;
        if (captionRef) {
            captionRef->SetText("Pressed " + std::to_string(clicks) + "\u00d7");
        }
        if (badgeRef) {
            badgeRef->SetTrigger("Spin");
        }
    };
}
