#pragma once

#include "engine/anim/AnimatorGraph.h"
#include "engine/core/Colour.h"
#include "engine/core/Image.h"
#include "engine/ui/TextLabel.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ImageElement;
class PictureWidget;
class Scene;
class SceneObject;
} // namespace engine

// Small helpers shared by the interface templates: rects, labels, rounded shapes, the palette.
namespace kit {

// The soft colours of the game's interface.
inline constexpr engine::Colour Ink{0.16f, 0.17f, 0.26f, 1.0f};
inline constexpr engine::Colour Cream{1.0f, 0.98f, 0.94f, 1.0f};
inline constexpr engine::Colour White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Colour Coral{1.0f, 0.49f, 0.42f, 1.0f};
inline constexpr engine::Colour Sky{0.38f, 0.66f, 1.0f, 1.0f};
inline constexpr engine::Colour Lilac{0.62f, 0.52f, 0.98f, 1.0f};
inline constexpr engine::Colour Mint{0.36f, 0.84f, 0.58f, 1.0f};
inline constexpr engine::Colour Sun{1.0f, 0.82f, 0.28f, 1.0f};
inline constexpr engine::Colour Berry{0.94f, 0.36f, 0.42f, 1.0f};
// Wide windows: the panels (the question, the end cards) at the right, under the pause button;
// the banner and the corners over the arena's part at the left, fitted as a 540 x 680 screen.
inline constexpr glm::vec4 LandscapePanelArea{0.45f, 0.0f, 1.0f, 0.84f};
inline constexpr glm::vec4 LandscapeArenaArea{0.0f, 0.0f, 0.45f, 1.0f};
inline constexpr glm::vec2 LandscapeArenaReference{540.0f, 680.0f};

// Deep shades of the same hues for what carries white text: each holds white at 4.5:1 or more.
inline constexpr engine::Colour DeepCoral{0.75f, 0.22f, 0.15f, 1.0f};
inline constexpr engine::Colour DeepSky{0.13f, 0.36f, 0.75f, 1.0f};
inline constexpr engine::Colour DeepLilac{0.42f, 0.28f, 0.80f, 1.0f};
inline constexpr engine::Colour DeepMint{0.09f, 0.48f, 0.24f, 1.0f};
inline constexpr engine::Colour DeepBerry{0.72f, 0.16f, 0.13f, 1.0f};
inline constexpr engine::Colour DeepOrange{0.76f, 0.28f, 0.0f, 1.0f};

// An element with a UiRect: anchored at one point (both anchors equal), its pivot placed at
// position from it, of the given size.
engine::SceneObject& Element(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                             glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// An element stretched over its parent's rect, inset by margin on every side.
engine::SceneObject& Fill(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                          float margin = 0.0f);
engine::TextLabel& Label(engine::SceneObject& object, std::string_view text, float size,
                         engine::Colour colour, engine::TextAlign align = engine::TextAlign::Center);
// A rounded rectangle of width x height pixels with corners of radius, white, anti-aliased; one
// image per distinct shape for the whole run, tinted by whoever shows it.
engine::ImagePtr RoundedRect(int width, int height, float radius);
// An ImageElement showing a rounded rectangle of the given corner radius, filling the element at
// whatever size it is laid out (a small nine-sliced image).
engine::ImageElement& Rounded(engine::SceneObject& object, glm::vec2 size, float radius,
                              engine::Colour colour);
// Turns off pointer hits on an element, so the button under it takes the touch.
void NoHits(engine::SceneObject& object);
// The transitions of a panel or bubble with the states "Closed", "Opening", "Open", "Closing" on
// the triggers "Open" and "Close". Each state first swallows the trigger that asks for what it
// already does, so a repeated "Open" (the question viewer sends one on every tap) never replays
// the opening.
std::vector<engine::AnimTransition> OpenCloseTransitions();

} // namespace kit
