#pragma once

#include <string>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

// An end screen: a canvas over everything, hidden until the level's outcome shows it, with a
// title and one button. The button's object is named buttonName; a click runs onClick once.
engine::SceneObject& BuildEndPage(engine::Scene& scene, const std::string& pageName, const std::string& title,
                                  const std::string& buttonName, const std::string& caption, bool won);
