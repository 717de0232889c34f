#pragma once

namespace engine {
class Scene;
class SceneObject;
class Templates;
} // namespace engine

// A scene that puts every drawing feature on screen at once, to look at and to benchmark.
inline constexpr const char* ShowcaseSceneName = "Showcase";
// The burst the showcase spawns from a template, as the game's effects are.
inline constexpr const char* ShowcaseConfettiTemplate = "ShowcaseConfetti";

void BuildShowcaseScene(engine::Scene& scene);
void RegisterShowcaseTemplates(engine::Templates& templates);

// The interface half of the showcase (text in several scripts, tinted pictures, a button, an
// input field), built under canvasRoot by the interface toolkit. Defined in ShowcaseScene.cpp,
// empty until the toolkit exists.
void BuildShowcaseInterface(engine::Scene& scene, engine::SceneObject& canvasRoot);
