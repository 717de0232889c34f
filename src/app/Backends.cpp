#include "app/Backends.h"

#include "app/WindowSizeMemory.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BulletWorld.h"
#include "engine/platform/Host.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SdlTextRasteriser.h"
#include "engine/platform/SystemClipboard.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/UiSystem.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay() {
    if constexpr (engine::CurrentHost == engine::Host::Browser) {
        return true; // the page's canvas
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

} // namespace

bool RunsHeadless(const LaunchOptions& options) {
    const bool headless = options.headless || !HasDisplay();
    if (headless) {
        // The same binary runs for real without a display: offscreen GL, a mixer with no sound card.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::printf("%s: running headless (offscreen video, dummy audio).\n",
                    options.headless ? "--headless" : "No display found");
        // Before the engine's first log lines, which go to stderr unbuffered.
        std::fflush(stdout);
    }
    return headless;
}

void TellLaunchFailure(const LaunchOptions& options, const std::string& text) {
    std::fprintf(stderr, "brainfall: %s\n", text.c_str());
    if (!options.headless && HasDisplay()) {
        engine::ShowMessageBox("Brainfall", text);
    }
}

Backends ChooseBackends(engine::Engine& engine, const LaunchOptions& options, bool headless) {
    Backends chosen;
    engine.SetPhysics(std::make_unique<engine::BulletWorld>());
    engine.Interface().SetText(std::make_unique<engine::SdlTextRasteriser>(engine.GetLog()));
    engine.Interface().Pictures().SetReader(engine::LoadImageFile);
    if (headless) {
        // No one listens: the recorder keeps the game's sounds (their lengths from the WAV
        // headers) without opening a device or decoding a sample.
        engine.SetAudio(std::make_unique<engine::AudioRecorder>(engine.GetResources(), engine.GetLog()));
    } else {
        // The mixer when a sound device opens, else a recorder.
        engine.SetAudio(engine::MixerAudioOutput::Create(engine.GetResources(), engine.GetLog()));
    }

    engine::WindowSettings settings;
    if (options.window) {
        settings.width = options.window->width;
        settings.height = options.window->height;
    } else if (!headless && engine::CurrentHost == engine::Host::Desktop) {
        // The size the player last gave the window, or the layout's own; fitted to the screen
        // the window opens on, since neither may fit a laptop's. (A page's canvas fills the page.)
        if (const auto stored = WindowSizeMemory::Stored(engine.Preferences())) {
            settings.width = stored->x;
            settings.height = stored->y;
        }
        settings.fitToScreen = true;
    }
    const bool needsPictures = !options.screenshots.empty() || options.benchFrames.has_value();
    if (headless && !needsPictures) {
        // Nothing to show: no window, no GL context, no draw list. The interface still lays out
        // for the window asked for, so a script's taps land where they would with a window.
        engine.Events().SetWindow(settings.width, settings.height, 1.0f);
        engine.GetInput().SetWindowSize({settings.width, settings.height});
        return chosen;
    }
    auto window = std::make_unique<engine::Window>(settings);
    if (!window->Ok()) {
        if (needsPictures) {
            chosen.error = window->Error();
        } else {
            std::fprintf(stderr, "brainfall: %s; running without drawing\n", window->Error().c_str());
        }
        return chosen;
    }
    auto renderer = std::make_unique<engine::GlRenderer>(engine, *window);
    if (!renderer->Ok()) {
        chosen.error = "cannot draw: " + renderer->Error();
        return chosen;
    }
    // With no one to look, only frames that a screenshot or a benchmark needs are drawn.
    renderer->SetDrawEveryFrame(!headless || options.benchFrames.has_value());
    renderer->SetFinishEachFrame(options.benchFrames.has_value());
    if (!headless) {
        // A headless run has no one to paste: it keeps what it copies to itself (and logs it).
        engine.SetClipboard(std::make_unique<engine::SystemClipboard>());
        // A missing icon is the desktop's loss, not the game's: said once, and the game goes on.
        std::string error;
        if (!window->SetIcon((engine.GetResources().Root() / "Icon.png").string(), error)) {
            engine.GetLog().Warning(error);
        }
    }
    chosen.window = window.get();
    engine.SetPlatform(std::move(window));
    chosen.renderer = &engine.SetRenderer(std::move(renderer));
    return chosen;
}
