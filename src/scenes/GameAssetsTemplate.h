#pragma once

namespace engine {
class Engine;
}

// Registers the clip registry's template: one entry per SoundType, clip "Sounds/<name>" loaded
// through the engine's audio output (absent without one, so sounds are then silent).
void RegisterGameAssetsTemplate(engine::Engine& engine);
