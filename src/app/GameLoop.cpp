#include "app/GameLoop.h"

#include "app/AssetsFolder.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/ProvideAudio.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletWorld.h"
#include "match/MatchTrace.h"
#include "scenes/GameScenes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <thread>

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

constexpr double HeadlessTimeLimitSeconds = 30.0;

} // namespace

int RunGame(const LaunchOptions& options) {
    const bool headless = options.headless || !HasDisplay();
    if (headless) {
        // The same binary runs for real without a display: offscreen GL, a mixer with no sound card.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::printf("%s: running headless (offscreen video, dummy audio).\n",
                    options.headless ? "--headless" : "No display found");
    }

    engine::EngineConfig config;
    config.seed = options.seed ? *options.seed : std::random_device{}();
    config.dataFolder = engine::ResolveDataFolder(options.dataDir);
    config.assetsFolder = ResolveAssetsFolder();
    engine::Engine engine(config);
    if (options.traceFile) {
        std::string error;
        if (!engine.GetTrace().Open(*options.traceFile, error)) {
            std::fprintf(stderr, "brainfall: cannot write the trace: %s\n", error.c_str());
            return 1;
        }
        TraceAnalyticsReports(engine);
        engine.Preferences().SetChangeListener([&engine](std::string_view key, const nlohmann::json& value) {
            engine.GetTrace().Write("prefs_set", {{"key", key}, {"value", value}});
        });
    }

    // The mixer when a sound device opens (the dummy driver headless), else a recorder.
    engine::ProvideAudio(engine, engine::MixerAudioOutput::Create(engine.GetResources(), engine.GetLog()));
    engine::BulletWorld::Install(engine);
    RegisterGameScenes(engine);
    if (!engine.LoadSceneNow(StartSceneName)) {
        return 1;
    }

    // Headless there is no display to keep pace with: frames run back to back at a fixed step.
    const bool followClock = !options.fixedDeltaSeconds && !headless;
    const float fixedStep = options.fixedDeltaSeconds.value_or(1.0f / 60.0f);
    // Headless with no limit given, a scene that never moves on would keep the run going forever.
    const bool timeLimited = headless && !options.frames;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !engine.QuitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        float step = fixedStep;
        if (followClock) {
            const auto now = Clock::now();
            // A long stall (a debugger, a suspended laptop) must not become one giant step.
            step = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
        }
        engine.Frame(step);
        if (timeLimited && engine.Time().time >= HeadlessTimeLimitSeconds) {
            engine.GetLog().Info("Headless run with no --frames: quitting after 30 s of game time");
            break;
        }
        if (followClock) {
            std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
        }
    }
    return 0;
}
