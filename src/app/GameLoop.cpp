#include "app/GameLoop.h"

#include "app/AssetsFolder.h"
#include "app/Backends.h"
#include "app/FrameLoop.h"
#include "app/FrameTimings.h"
#include "app/PlayAids.h"
#include "app/Screenshots.h"
#include "app/WindowSizeMemory.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Window.h"
#include "match/MatchTrace.h"
#include "scenes/GameScenes.h"
#include "sound/SoundSettings.h"

#include <cstdio>
#include <random>
#include <string_view>

namespace {

constexpr double HeadlessTimeLimitSeconds = 30.0;
// A run that waits for a level's end gets longer, but still ends if the level never does.
constexpr double HeadlessLevelTimeLimitSeconds = 900.0;

FrameLoopSettings LoopSettingsFor(const LaunchOptions& options, bool headless) {
    FrameLoopSettings settings;
    // Headless there is no display to keep pace with: frames run back to back at a fixed step.
    settings.followClock = !options.fixedDeltaSeconds && !headless;
    settings.fixedStepSeconds = options.fixedDeltaSeconds.value_or(1.0f / 60.0f);
    settings.frameLimit = options.frames;
    if (options.benchFrames) {
        settings.frameLimit = std::min(options.frames.value_or(*options.benchFrames), *options.benchFrames);
    }
    // Headless with no limit given, a scene that never moves on would keep the run going forever.
    if (headless && !options.frames && !options.benchFrames) {
        settings.timeLimitSeconds =
            options.untilLevelEnd ? HeadlessLevelTimeLimitSeconds : HeadlessTimeLimitSeconds;
    }
    return settings;
}

} // namespace

int RunGame(const LaunchOptions& options) {
    // A malformed script is a usage error, found before anything opens.
    std::vector<engine::ScriptAction> script;
    if (options.inputScript) {
        engine::InputScriptParse parsed = engine::LoadInputScript(*options.inputScript);
        if (!parsed.Ok()) {
            std::fprintf(stderr, "brainfall: %s\n", parsed.error.c_str());
            return 2;
        }
        script = std::move(parsed.actions);
    }
    const bool headless = RunsHeadless(options);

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

    const Backends backends = ChooseBackends(engine, options, headless);
    if (!backends.Ok()) {
        std::fprintf(stderr, "brainfall: %s\n", backends.error.c_str());
        return 1;
    }
    // The player's music and sound switches hold from the first sound on.
    SoundSettings::ApplyStored(engine);
    // The script plays first, then the bot, as two players' events would arrive in turn.
    if (options.inputScript) {
        engine.AddInputSource(std::make_unique<engine::InputScript>(std::move(script)));
    }
    PlayAids aids(engine, options, config.seed);
    aids.SeatBot();

    RegisterGameScenes(engine, {.showDebugLog = options.showLog});
    if (!engine.LoadSceneNow(options.scene.value_or(StartSceneName))) {
        return 1;
    }

    Screenshots screenshots(options.screenshots, engine.GetLog());
    FrameTimings timings;
    // Only a benchmark keeps every frame's time: a long run would otherwise grow by it each frame.
    const bool timed = options.benchFrames.has_value();
    FrameLoopHooks hooks;
    hooks.beforeFrame = [&](double frameTime) {
        screenshots.BeforeFrame(frameTime, backends.renderer,
                                [&aids](const std::string& event) { return aids.FirstSeen(event); });
        if (timed) {
            timings.Start();
        }
    };
    // Only a window the player can see is resized by the player.
    WindowSizeMemory windowSize(engine);
    engine::Window* shownWindow = headless ? nullptr : backends.window;
    hooks.afterFrame = [&] {
        if (timed) {
            timings.Stop();
        }
        if (shownWindow != nullptr) {
            windowSize.AfterFrame(shownWindow->Fullscreen());
        }
        return aids.AfterFrame();
    };
    RunFrameLoop(engine, LoopSettingsFor(options, headless), hooks);

    int failures = screenshots.Finish(engine.Time().runTime);
    if (options.benchFrames) {
        timings.Print(engine.ActiveScene().Name());
    }
    if (std::string error; options.traceFile && !engine.GetTrace().Close(error)) {
        engine.GetLog().Error("Cannot write the trace: " + error);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
