#pragma once

#include "app/LaunchOptions.h"

#include <string>

namespace engine {
class Engine;
class GlRenderer;
class Window;
} // namespace engine

// Whether the run has no one to look or listen: --headless, or no display to open a window on.
// Headless runs say so on stdout and use SDL's offscreen video and dummy audio drivers.
bool RunsHeadless(const LaunchOptions& options);

// Says what stops the launch where the player sees it: on stderr, and in a message window when
// there is a display and the run is not headless (a launch from the desktop has no terminal).
void TellLaunchFailure(const LaunchOptions& options, const std::string& text);

// What ChooseBackends plugged into the engine.
struct Backends {
    engine::GlRenderer* renderer = nullptr; // owned by the engine; null when nothing is drawn
    engine::Window* window = nullptr;       // owned by the engine; null when none was opened
    std::string error;                      // why the run cannot go on; empty when it can

    bool Ok() const { return error.empty(); }
};

// Fills the engine's backend slots for this run. With a display: the SDL window, the GL renderer
// and SDL_mixer. Headless: a window and the GL renderer only when a screenshot or a benchmark needs
// pictures, and the audio recorder, which decodes no sound. Always: Bullet physics, text on
// SDL_ttf and pictures read with libpng.
Backends ChooseBackends(engine::Engine& engine, const LaunchOptions& options, bool headless);
