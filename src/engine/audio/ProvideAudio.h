#pragma once

#include "engine/audio/AudioOutput.h"

#include <memory>

namespace engine {

class Engine;

// Makes output the engine's audio service and advances it at the end of every frame's game
// steps (the drawing phase), so sounds asked for in a frame start together with their loop flag.
AudioOutput& ProvideAudio(Engine& engine, std::unique_ptr<AudioOutput> output);

} // namespace engine
