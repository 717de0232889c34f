/*
 * Builds the common pieces of interface templates in two steps: Element or Fill makes a child
 * object with its rect, then Label or Rounded adds something visible to that object. Rounded draws
 * its shapes through RoundedRect, which keeps finished images in a cache shared by all callers.
 * OpenCloseTransitions stands apart and supplies only the rules for an animator graph, whose
 * states must carry the same names.
 */
#include "scenes/TemplateKit.h"

#include "engine/core/Scene.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace kit {

engine::SceneObject& Element(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                             glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    engine::SceneObject& object = scene.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::UiRect>();
    // With both anchors at one point there is no stretch, so sizeDelta is the element's full size.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    // Set last, once the anchors, pivot and size that the position relates to are in place.
    rect.SetAnchoredPosition(position);
    return object;
}

engine::SceneObject& Fill(engine::Scene& scene, engine::SceneObject& parent, std::string name, float margin) {
    engine::SceneObject& object = scene.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    // Anchored to opposite corners, the rect is its parent's size plus sizeDelta: a margin of 10
    // in a parent 200 wide leaves 180.
    rect.sizeDelta = glm::vec2(-2.0f * margin);
    return object;
}

engine::TextLabel& Label(engine::SceneObject& object, std::string_view text, float size,
                         engine::Colour colour, engine::TextAlign align) {
    auto& label = object.AddComponent<engine::TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetTextColour(colour);
    label.SetAlign(align);
    return label;
}

engine::ImagePtr RoundedRect(int width, int height, float radius) {
    // Only ever used from the main thread, as every scene builder is.
    static std::map<std::tuple<int, int, int>, engine::ImagePtr> made;
    // The radius is keyed in quarter pixels, so 8.0 and 8.1 both give 32 and share whichever image
    // was made first.
    const auto key = std::make_tuple(width, height, static_cast<int>(std::lround(radius * 4.0f)));
    if (auto it = made.find(key); it != made.end()) {
        return it->second;
    }
    auto image = std::make_shared<engine::Image>(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Held to half the shorter side, so the corners never overlap: a radius of 34 on a 20 by 10
    // image becomes 5, which gives a pill.
    const float r = std::min({radius, w * 0.5f, h * 0.5f});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the rectangle shrunk by r, minus r: the rounded rectangle's edge.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // How far the pixel's centre lies beyond the inner rectangle, and 0 within it. Only
            // near corners are both dx and dy above 0, so only there does the edge curve.
            const float dx = std::max(std::abs(px - w * 0.5f) - (w * 0.5f - r), 0.0f);
            const float dy = std::max(std::abs(py - h * 0.5f) - (h * 0.5f - r), 0.0f);
            // Fades over one pixel across the edge: a centre exactly on it gets 0.5, half a pixel
            // inside gets 1, half a pixel outside gets 0. Outermost pixels on straight sides are
            // half a pixel in, so they stay solid.
            const float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            std::uint8_t* p =
                image->Pixels() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) *
                                      4;
            // White everywhere, with the shape held in alpha alone, so one image serves every
            // colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    image->Touch();
    // Name plates are sized to their names, so a long run asks for ever more sizes: the pictures
    // in use are held by their elements, and the cache starts over rather than grow without end.
    constexpr std::size_t MaxKept = 64;
    // Emptied before the new image goes in, so that one is kept and the cache never holds more
    // than 64. A shape asked for again after this is drawn afresh.
    if (made.size() >= MaxKept) {
        made.clear();
    }
    made[key] = image;
    return image;
}

engine::ImageElement& Rounded(engine::SceneObject& object, glm::vec2 size, float radius,
                              engine::Colour colour) {
    auto& element = object.AddComponent<engine::ImageElement>();
    // Sizes are rounded to whole pixels and kept to at least 1, so a side of 0.3 still gives an
    // image that can be drawn.
    element.image = RoundedRect(std::max(1, static_cast<int>(std::lround(size.x))),
                                std::max(1, static_cast<int>(std::lround(size.y))), radius);
    element.colour = colour;
    return element;
}

void NoHits(engine::SceneObject& object) {
    // Without a UiRect this does nothing, so call it after the element has its rect.
    if (auto* rect = object.GetComponent<engine::UiRect>()) {
        rect->raycastTarget = false;
    }
}

std::vector<engine::AnimTransition> OpenCloseTransitions() {
    using engine::Trigger;
    // A plain run goes Closed, Opening, Open on "Open", then Closing, Closed on "Close". The rows
    // with no trigger move on by themselves when their state has played out. Either trigger can
    // also turn a half-finished movement round, such as "Close" during Opening.
    return {
        {"Closed", "Closed", {Trigger("Close")}, false, false},
        {"Closed", "Opening", {Trigger("Open")}},
        {"Opening", "Opening", {Trigger("Open")}, false, false},
        {"Opening", "Closing", {Trigger("Close")}},
        {"Opening", "Open", {}, true},
        {"Open", "Open", {Trigger("Open")}, false, false},
        {"Open", "Closing", {Trigger("Close")}},
        {"Closing", "Closing", {Trigger("Close")}, false, false},
        {"Closing", "Opening", {Trigger("Open")}},
        {"Closing", "Closed", {}, true},
    };
}

} // namespace kit
