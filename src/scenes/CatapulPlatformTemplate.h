#pragma once

namespace engine {
class Engine;
}

// The object template of the catapult level's trap.
inline constexpr const char* CatapulPlatformTemplateName = "CatapulPlatform";
// One link of a hanging rope: a kinematic body with a hinge at its lower end.
inline constexpr const char* RopeLinkTemplateName = "RopeLink";
// The height, below the contestant's feet, of the ground the catapult's frame stands on.
inline constexpr float CatapultFootingY = -1.2f;

// Registers the "CatapulPlatform" and "RopeLink" templates.
void RegisterCatapulPlatformTemplate(engine::Engine& engine);
