#pragma once

namespace engine {
class Scene;
class Templates;
} // namespace engine

// A scene that puts every drawing feature on screen at once, to look at and to benchmark.
inline constexpr const char* ShowcaseSceneName = "Showcase";
// The burst the showcase spawns from a template, as the game's effects are.
inline constexpr const char* ShowcaseConfettiTemplate = "ShowcaseConfetti";

void BuildShowcaseScene(engine::Scene& scene);
void RegisterShowcaseTemplates(engine::Templates& templates);
