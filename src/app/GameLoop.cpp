#include "app/GameLoop.h"

#include "app/AssetsFolder.h"
#include "app/PlayAids.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/ProvideAudio.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/BulletWorld.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "match/MatchTrace.h"
#include "scenes/GameScenes.h"
#include "sound/SoundSettings.h"
#include "ui/PauseMenu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Silences the audio while the window is minimised, if there is any audio.
void PauseAudio(engine::Engine& engine, bool paused) {
    if (auto* audio = engine.ServiceOrNull<engine::AudioOutput>(); audio != nullptr) {
        audio->SetPaused(paused);
    }
}

void PrintBenchmark(std::vector<double> milliseconds, const std::string& scene) {
    if (milliseconds.empty()) {
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = milliseconds[milliseconds.size() / 2];
    const std::size_t p99 = std::min(milliseconds.size() - 1, (milliseconds.size() * 99) / 100);
    std::printf("bench: %zu frames of scene \"%s\": median %.3f ms, 99th percentile %.3f ms per frame "
                "(wall time of the whole frame, drawing and glFinish included)\n",
                milliseconds.size(), scene.c_str(), median, milliseconds[p99]);
}

constexpr double HeadlessTimeLimitSeconds = 30.0;
// A run that waits for a level's end gets longer, but still ends if the level never does.
constexpr double HeadlessLevelTimeLimitSeconds = 900.0;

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

    PlayAids aids(engine, options, config.seed);

    // The mixer when a sound device opens (the dummy driver headless), else a recorder.
    engine::ProvideAudio(engine, engine::MixerAudioOutput::Create(engine.GetResources(), engine.GetLog()));
    // The player's music and sound switches hold from the first sound on.
    SoundSettings::ApplyStored(engine);
    engine::BulletWorld::Install(engine);

    // Declared after the engine, so they close before it: its frame steps call on them, its
    // destruction does not.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    window = std::make_unique<engine::Window>(engine::WindowSettings{});
    const bool needsPictures = !options.screenshots.empty() || options.benchFrames;
    if (window->Ok()) {
        renderer = std::make_unique<engine::Renderer>(engine, window->IsGles());
        if (!renderer->Ok()) {
            std::fprintf(stderr, "brainfall: cannot draw: %s\n", renderer->Error().c_str());
            return 1;
        }
        window->Install(engine);
        // The Input phase runs its steps in this order: the window pumps this frame's events, the
        // script adds its own to them, and the input step reads them all.
        if (options.inputScript) {
            engine::InstallInputScript(engine, std::move(script));
        }
        aids.InstallBot();
        engine::InstallInput(engine);
        renderer->Install(engine, *window);
        // With no one to look, only frames that a screenshot or a benchmark needs are drawn.
        renderer->SetDrawEveryFrame(!headless || options.benchFrames.has_value());
        renderer->SetFinishEachFrame(options.benchFrames.has_value());
    } else if (needsPictures) {
        std::fprintf(stderr, "brainfall: %s\n", window->Error().c_str());
        return 1;
    } else {
        std::fprintf(stderr, "brainfall: %s; running without drawing\n", window->Error().c_str());
        window.reset();
        if (options.inputScript || options.autoplay) {
            // No window to pump: the script and the bot provide the events, the input step follows.
            if (options.inputScript) {
                engine::InstallInputScript(engine, std::move(script));
            }
            aids.InstallBot();
            engine::InstallInput(engine);
        }
    }

    RegisterGameScenes(engine, {.showDebugLog = options.showLog});
    if (!engine.LoadSceneNow(options.scene.value_or(StartSceneName))) {
        return 1;
    }

    // Shots at a time of the run, by time; those counted from a trace event join them once it is seen.
    std::vector<ScreenshotRequest> shots;
    std::vector<ScreenshotRequest> afterEvents;
    for (const ScreenshotRequest& shot : options.screenshots) {
        (shot.afterEvent.empty() ? shots : afterEvents).push_back(shot);
    }
    const auto earlier = [](const auto& a, const auto& b) { return a.atSeconds < b.atSeconds; };
    std::stable_sort(shots.begin(), shots.end(), earlier);
    std::size_t nextShot = 0;
    int failures = 0;
    std::vector<double> benchMilliseconds;
    std::optional<long> frameLimit = options.frames;
    if (options.benchFrames) {
        frameLimit = frameLimit ? std::min(*frameLimit, *options.benchFrames) : *options.benchFrames;
    }

    // Headless there is no display to keep pace with: frames run back to back at a fixed step.
    const bool followClock = !options.fixedDeltaSeconds && !headless;
    const float fixedStep = options.fixedDeltaSeconds.value_or(1.0f / 60.0f);
    // Headless with no limit given, a scene that never moves on would keep the run going forever.
    const bool timeLimited = headless && !options.frames && !options.benchFrames;
    const double timeLimit = options.untilLevelEnd ? HeadlessLevelTimeLimitSeconds : HeadlessTimeLimitSeconds;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !engine.QuitRequested() && (!frameLimit || frame < *frameLimit); ++frame) {
        if (window && window->Paused()) {
            // Minimised: the game's time stands still and the sound is silent until restored.
            PauseAudio(engine, true);
            while (window->Paused() && !window->QuitRequested()) {
                window->PumpEvents(*engine.ServiceOrNull<engine::PlatformEvents>());
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // A game paused by its menu stays silent until it resumes.
            PauseAudio(engine, engine.GamePaused());
            last = Clock::now();
            if (window->QuitRequested()) {
                break;
            }
        }
        float step = fixedStep;
        if (followClock) {
            const auto now = Clock::now();
            // A long stall (a debugger, a suspended laptop) must not become one giant step.
            step = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
        }
        std::erase_if(afterEvents, [&](ScreenshotRequest& shot) {
            const std::optional<double> seen = aids.FirstSeen(shot.afterEvent);
            if (!seen) {
                return false;
            }
            shot.atSeconds += *seen;
            shots.insert(
                std::upper_bound(shots.begin() + static_cast<long>(nextShot), shots.end(), shot, earlier),
                shot);
            return true;
        });
        // A screenshot belongs to the first frame whose run time (game time until a pause)
        // reaches its moment, so a paused game can be pictured too.
        const double frameTime = engine.Time().runTime + static_cast<double>(step);
        for (; nextShot < shots.size() && shots[nextShot].atSeconds <= frameTime + 1e-9; ++nextShot) {
            if (!renderer) {
                continue;
            }
            renderer->RequestCapture(
                [file = shots[nextShot].file, &failures, &engine](const engine::Image& image) {
                    std::string error;
                    if (engine::SavePng(image, file, error)) {
                        engine.GetLog().Info("Screenshot written to " + file.string());
                    } else {
                        engine.GetLog().Error("Cannot write screenshot " + file.string() + ": " + error);
                        ++failures;
                    }
                });
        }
        const auto frameStart = Clock::now();
        engine.Frame(step);
        if (const engine::Input* input = engine.ServiceOrNull<engine::Input>(); input != nullptr && window) {
            engine::SyncSdlTextInput(*input);
            // Scenes with a pause menu ask first; the others (the showcases) leave at once.
            if ((input->KeyPressed(engine::Key::Escape) || input->KeyPressed(engine::Key::Back)) &&
                !PauseMenu::InScene(engine.ActiveScene())) {
                engine.GetLog().Info("Escape: leaving the game");
                break;
            }
        }
        if (options.benchFrames) {
            benchMilliseconds.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
        }
        if (aids.AfterFrame()) {
            break;
        }
        // The run's time, so that a game left paused ends too.
        if (timeLimited && engine.Time().runTime >= timeLimit) {
            engine.GetLog().Info("Headless run with no --frames: quitting after " +
                                 std::to_string(static_cast<int>(timeLimit)) + " s");
            break;
        }
        if (followClock) {
            std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
        }
    }
    for (const ScreenshotRequest& shot : afterEvents) {
        engine.GetLog().Error("No screenshot " + shot.file.string() + ": the run had no " + shot.afterEvent);
        ++failures;
    }
    // Shots due after the last frame that ran: the run ended first, so they are missing.
    for (; nextShot < shots.size(); ++nextShot) {
        engine.GetLog().Error("No screenshot " + shots[nextShot].file.string() + ": the run ended at " +
                              std::to_string(engine.Time().runTime) + " s");
        ++failures;
    }
    if (options.benchFrames) {
        PrintBenchmark(benchMilliseconds, engine.ActiveScene().Name());
    }
    if (std::string error; options.traceFile && !engine.GetTrace().Close(error)) {
        engine.GetLog().Error("Cannot write the trace: " + error);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
