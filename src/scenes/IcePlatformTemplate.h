#pragma once

namespace engine {
class Engine;
}

// The object template of the ice level's trap.
inline constexpr const char* IcePlatformTemplateName = "IcePlatform";
// The splash a breaking slab spawns.
inline constexpr const char* WaterSplashTemplateName = "WaterSplash";
// A small scene that shatters one slab under a falling body, to look at the template.
inline constexpr const char* IceShowcaseSceneName = "IceShowcase";

// The slab's measures, for whoever places contestants on it or water around it.
inline constexpr float IceSlabTop = 0.0f;
inline constexpr float IceWaterLevel = -0.22f;

// Registers the "IcePlatform" and "WaterSplash" templates and the "IceShowcase" scene.
void RegisterIcePlatformTemplate(engine::Engine& engine);
