#pragma once

namespace engine {
class Engine;
}

// The object template of the gate level's trap.
inline constexpr const char* GatePlatformTemplateName = "GatePlatform";
// A small scene that springs a grid of gates under falling opponents, to look at the template.
inline constexpr const char* GateShowcaseSceneName = "GateShowcase";

// Registers the "GatePlatform" template and the "GateShowcase" scene.
void RegisterGatePlatformTemplate(engine::Engine& engine);
