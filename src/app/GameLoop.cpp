#include "app/GameLoop.h"

#include "app/AssetsFolder.h"
#include "app/Backends.h"
#include "app/FrameLoop.h"
#include "app/FrameTimings.h"
#include "app/PlayAids.h"
#include "app/Screenshots.h"
#include "app/WindowSizeMemory.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Host.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/PreferredLocales.h"
#include "engine/platform/SaveMirror.h"
#include "engine/platform/Window.h"
#include "match/MatchTrace.h"
#include "scenes/GameScenes.h"
#include "sound/SoundSettings.h"
#include "ui/LanguageSettings.h"

#include <cstdio>
#include <memory>
#include <optional>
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

// Everything a run holds, on the heap: in a browser the page's frames reach it long after
// RunGame's own frame is gone. Members are destroyed in reverse: the engine, whose stores tell
// the save mirror of their writes up to their end, goes before it.
class GameRun {
public:
    explicit GameRun(LaunchOptions options) : _options(std::move(options)) {}

    // Opens everything the run needs; an exit code when it cannot start, nothing when it can.
    std::optional<int> Start();
    // One frame; the time the next one is due, or nothing once the run is over.
    std::optional<FrameLoop::Clock::time_point> Frame();
    // Once the run is over: writes what it owes and gives its exit code.
    int Finish();

private:
    const LaunchOptions _options;
    // Held to the end of the run, after the engine has let go of the save.
    std::unique_ptr<engine::DataFolderLock> _lock;
    std::optional<engine::SaveMirror> _saveMirror;
    std::optional<engine::Engine> _engine;
    Backends _backends;
    std::optional<PlayAids> _aids;
    std::optional<Screenshots> _screenshots;
    FrameTimings _timings;
    std::optional<WindowSizeMemory> _windowSize;
    std::optional<FrameLoop> _loop;
};

std::optional<int> GameRun::Start() {
    // A malformed script is a usage error, found before anything opens.
    std::vector<engine::ScriptAction> script;
    if (_options.inputScript) {
        engine::InputScriptParse parsed = engine::LoadInputScript(*_options.inputScript);
        if (!parsed.Ok()) {
            std::fprintf(stderr, "brainfall: %s\n", parsed.error.c_str());
            return 2;
        }
        script = std::move(parsed.actions);
    }
    const bool headless = RunsHeadless(_options);

    engine::EngineConfig config;
    config.seed = _options.seed ? *_options.seed : std::random_device{}();
    std::string folderError;
    config.dataFolder = engine::ResolveDataFolder(_options.dataDir, folderError);
    if (config.dataFolder.empty()) {
        std::fprintf(stderr, "brainfall: no folder for the save data: %s; this run's progress is not saved\n",
                     folderError.c_str());
    }
    config.assetsFolder = ResolveAssetsFolder();
    // One game per data folder, held to the end of the run: a second would undo the first's progress.
    if (!config.dataFolder.empty()) {
        engine::DataFolderLockResult locked = engine::LockDataFolder(config.dataFolder);
        if (locked.heldElsewhere) {
            TellLaunchFailure(
                _options, "Brainfall is already running: " + locked.error +
                              ". Close it first; two games on one save would undo each other's progress.");
            return 1;
        }
        if (!locked.lock) {
            // Most likely a folder that cannot be written: the store says so at its first save.
            std::fprintf(stderr, "brainfall: cannot lock the save data (%s)\n", locked.error.c_str());
        }
        _lock = std::move(locked.lock);
        // With the lock held, no other game is writing: what temporaries remain, killed runs left.
        engine::RemoveStaleTemporaries(config.dataFolder / "preferences.json");
    }
    engine::Engine& engine = _engine.emplace(config);
    if (_options.traceFile) {
        std::string error;
        if (!engine.GetTrace().Open(*_options.traceFile, error)) {
            std::fprintf(stderr, "brainfall: cannot write the trace: %s\n", error.c_str());
            return 1;
        }
    } else if constexpr (engine::CurrentHost == engine::Host::Browser) {
        // A page has no file to give: its console carries the trace, one prefixed line a record.
        engine.GetTrace().SetLineSink([](std::string_view line) {
            std::printf("TRACE %.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(stdout);
        });
    }
    // In a browser the save folder lives in the page and is kept in the browser's storage.
    engine::SaveMirror& saveMirror = _saveMirror.emplace(engine.GetLog());
    engine.Preferences().SetWrittenListener([&saveMirror] { saveMirror.Commit(); });
    engine.GetAnalytics().SetWrittenListener([&saveMirror] { saveMirror.Commit(); });
    // A damaged save kept aside while the store was read.
    saveMirror.Commit();
    if (engine.GetTrace().Enabled()) {
        TraceAnalyticsReports(engine);
        engine.Preferences().SetChangeListener([&engine](std::string_view key, const nlohmann::json& value) {
            engine.GetTrace().Write("prefs_set", {{"key", key}, {"value", value}});
        });
    }

    _backends = ChooseBackends(engine, _options, headless);
    if (!_backends.Ok()) {
        std::fprintf(stderr, "brainfall: %s\n", _backends.error.c_str());
        return 1;
    }
    // The player's music and sound switches hold from the first sound on.
    SoundSettings::ApplyStored(engine);
    // The interface's language before its first text: asked for, kept, or the system's.
    LanguageSettings::ChooseAtLaunch(engine,
                                     _options.language ? LanguageFromCode(*_options.language) : std::nullopt,
                                     engine::PreferredLocales());
    // The script plays first, then the bot, as two players' events would arrive in turn.
    if (_options.inputScript) {
        engine.AddInputSource(std::make_unique<engine::InputScript>(std::move(script)));
    }
    PlayAids& aids = _aids.emplace(engine, _options, config.seed);
    aids.SeatBot();

    RegisterGameScenes(engine, {.showDebugLog = _options.showLog});
    if (!engine.LoadSceneNow(_options.scene.value_or(StartSceneName))) {
        return 1;
    }

    Screenshots& screenshots = _screenshots.emplace(_options.screenshots, engine.GetLog());
    // Only a benchmark keeps every frame's time: a long run would otherwise grow by it each frame.
    const bool timed = _options.benchFrames.has_value();
    FrameLoopHooks hooks;
    hooks.beforeFrame = [this, &screenshots, &aids, timed](double frameTime) {
        screenshots.BeforeFrame(frameTime, _backends.renderer,
                                [&aids](const std::string& event) { return aids.FirstSeen(event); });
        if (timed) {
            _timings.Start();
        }
    };
    // Only a window the player can see is resized by the player; a page's canvas follows the page.
    engine::Window* shownWindow =
        headless || engine::CurrentHost == engine::Host::Browser ? nullptr : _backends.window;
    if (shownWindow != nullptr) {
        _windowSize.emplace(engine);
    }
    hooks.afterFrame = [this, &aids, timed, shownWindow] {
        if (timed) {
            _timings.Stop();
        }
        if (shownWindow != nullptr) {
            _windowSize->AfterFrame(shownWindow->Fullscreen());
        }
        return aids.AfterFrame();
    };
    _loop.emplace(engine, LoopSettingsFor(_options, headless), std::move(hooks));
    return std::nullopt;
}

std::optional<FrameLoop::Clock::time_point> GameRun::Frame() {
    if (!_loop->Step()) {
        return std::nullopt;
    }
    return _loop->NextStepDue();
}

int GameRun::Finish() {
    engine::Engine& engine = *_engine;
    int failures = _screenshots->Finish(engine.Time().runTime);
    if (_options.benchFrames) {
        _timings.Print(engine.ActiveScene().Name());
    }
    if (std::string error; _options.traceFile && !engine.GetTrace().Close(error)) {
        engine.GetLog().Error("Cannot write the trace: " + error);
        ++failures;
    }
    const int code = failures == 0 ? 0 : 1;
    if constexpr (engine::CurrentHost == engine::Host::Browser) {
        // A page cannot quit: its console says where a desktop run would have ended.
        engine.GetTrace().Write("run_finished", {{"exit_code", code}});
    }
    return code;
}

} // namespace

int RunGame(const LaunchOptions& options) {
    auto run = std::make_shared<GameRun>(options);
    if (const std::optional<int> failed = run->Start()) {
        return *failed;
    }
    // In a browser this does not return, and the frames keep the run alive with the page.
    return engine::RunMainLoop([run] { return run->Frame(); }, [run] { return run->Finish(); });
}
