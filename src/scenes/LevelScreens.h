#pragma once

#include "ui/TextCatalogue.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class Scene;
class SceneObject;
class PictureWidget;
class TextLabel;
} // namespace engine

// An end screen: a canvas over everything, hidden until the level's outcome shows it, with a
// rounded card like the question panel's, low on the screen: a title, a line under it, room for a
// picture, a summary and one button. The button's object is named buttonName; a click runs once.
// Above that button a smaller "Replay" (ReplayButtonName), whose click the level wires up.
struct EndPage {
    engine::SceneObject* page = nullptr;
    engine::TextLabel* subtitle = nullptr;
    engine::TextLabel* summary = nullptr;
    engine::PictureWidget* picture = nullptr; // switched off until a picture is set
    engine::Button* replay = nullptr;
};
EndPage BuildEndPage(engine::Scene& scene, const std::string& pageName, TextKey title,
                     std::optional<TextKey> subtitle, const std::string& buttonName, TextKey caption,
                     bool won);

// The level number and the contestants still in, small in the top corners, under the banner;
// wonText (optional) is the win card's line that names the level won.
engine::SceneObject& BuildProgressHud(engine::Scene& scene, engine::TextLabel* wonText);

// The box that shows the engine's player notices, over everything near the bottom of the screen.
engine::SceneObject& BuildNoticeBanner(engine::Scene& scene);
