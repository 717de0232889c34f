#include "engine/core/Engine.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioOutput.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRecorder.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
std::filesystem::path InFolder(const std::filesystem::path& folder, const char* file) {
    return folder.empty() ? std::filesystem::path() : folder / file;
}
} // namespace

Engine::Engine(EngineConfig config)
    : _config(std::move(config)), _random(_config.seed), _resources(_config.assetsFolder),
      _fader([this](const std::string& scene) { LoadScene(scene); }), _input(std::make_unique<Input>()),
      _animation(std::make_unique<AnimationSystem>()), _interface(std::make_unique<UiSystem>(*this)) {
    _log.SetEcho(_config.echoLog);
    _preferences = std::make_unique<PreferenceStore>(InFolder(_config.dataFolder, "preferences.json"), _log);
    _preferences->SetSaveFailureListener([this](const std::string& reason) {
        _notices.Post("Progress cannot be saved: " + reason, _time.runTime, false, "CannotSave", reason);
    });
    _analytics = std::make_unique<Analytics>(InFolder(_config.dataFolder, "analytics.jsonl"), _log);
    _trace.SetStamp([this](nlohmann::json& record) {
        record["t"] = _time.time;
        record["frame"] = _time.frame;
        record["scene"] = _scene ? _scene->Name() : std::string();
    });
    _scene = std::make_unique<Scene>(*this, "");
}

Engine::~Engine() {
    // Components may still talk to the backends while they are destroyed; the slots go after
    // them, in reverse frame order (members).
    _scene.reset();
}

void Engine::LoadScene(std::string name) {
    _sceneRequests.push_back(std::move(name));
}

bool Engine::LoadSceneNow(const std::string& name) {
    const SceneBuilder* builder = _scenes.FindOrNull(name);
    if (builder == nullptr) {
        _log.Error("Cannot load scene \"" + name + "\": no scene of that name");
        return false;
    }
    // A pause asked for in the switch's own frame (Escape, a lost focus) stays: the new scene's
    // menu shows it. A scene without a menu could never lift it, so that one runs.
    // The old scene is emptied while it is still the active one, so its destroyed steps see it.
    if (_recorder != nullptr) {
        _recorder->Clear(); // while the stand-ins it may show are still there to remove
    }
    _scene->Unload();
    _notices.EndScene();
    _scene = std::make_unique<Scene>(*this, name);
    {
        Scene::Assembly assembly(*_scene);
        (*builder)(*_scene);
    }
    if (!_scene->OwnsLeaveKey()) {
        SetGamePaused(false);
    }
    _trace.Write("scene_loaded", {{"name", name}});
    return true;
}

SceneRecorder& Engine::Recorder() {
    if (_recorder == nullptr) {
        _recorder = std::make_unique<SceneRecorder>();
    }
    return *_recorder;
}

void Engine::SwitchScene() {
    // Several requests in one frame: the last one wins, as each would replace the one before.
    if (_sceneRequests.empty()) {
        return;
    }
    const std::string name = _sceneRequests.back();
    _sceneRequests.clear();
    LoadSceneNow(name);
}

void Engine::SetGamePaused(bool paused) {
    if (paused == _gamePaused) {
        return;
    }
    _gamePaused = paused;
    SilenceWhilePaused();
    _trace.Write(paused ? "paused" : "resumed", nlohmann::json::object());
}

void Engine::SilenceWhilePaused() {
    if (_audio != nullptr) {
        _audio->SetPaused(_gamePaused || _inBackground);
    }
}

bool Engine::PumpPlatform() {
    if (_platform == nullptr) {
        // Nothing delivers events: the input sources alone fill this frame's list.
        _events.Clear();
        return true;
    }
    _platform->PumpEvents(_events);
    if (_platform->QuitRequested()) {
        RequestQuit();
    }
    const bool inBackground = _platform->Paused();
    if (inBackground != _inBackground) {
        _inBackground = inBackground;
        SilenceWhilePaused();
    }
    if (_inBackground) {
        // The frame stops here, but what came with the minimise (the lost focus, the cancelled
        // touches) must still reach the game when it runs again, or it would come back unpaused.
        QueuePlatformEvents(*_input, _events);
        _events.Clear();
    }
    return !_inBackground;
}

void Engine::HandleLeaveKey() {
    // A scene with a pause menu answers these keys itself, and asks before leaving.
    if ((_input->KeyPressed(Key::Escape) || _input->KeyPressed(Key::Back)) && !_scene->OwnsLeaveKey()) {
        _log.Info("Escape: leaving the game");
        RequestQuit();
    }
}

// One frame. The order is the contract every component relies on; an ordering bug should be
// findable by reading this function.
void Engine::Frame(float deltaSeconds) {
    // 1. Platform: the window's events (and a quit or a minimise) before anything reads them.
    //    In the background the frame stops here: no time passes and the sound is silent.
    if (!PumpPlatform()) {
        return;
    }
    _drawList.quads.clear();
    // 2. The clock: every later step sees the same time and step. The run's clock always moves;
    //    game time not while paused, so nothing counted in it comes due. The steps marked
    //    "game" below stand still on a paused frame; the scene's own steps then run only for
    //    objects that run while paused (a pause menu).
    ++_time.frame;
    _time.runTime += static_cast<double>(deltaSeconds);
    _time.paused = _gamePaused;
    _time.deltaTime = _time.paused ? 0.0f : deltaSeconds;
    _time.time += static_cast<double>(_time.deltaTime);
    const bool game = !_time.paused;
    // 3. Input sources (a script, the bot) add their events after the window's, as a player's.
    for (const std::unique_ptr<InputSource>& source : _inputSources) {
        source->Step(*this, _events);
    }
    // 4. Input: this frame's touches, keys and text from all of them; the interface then routes
    //    the first touch to its buttons and fields, so clicks are seen by this frame's steps, and
    //    the platform starts or stops text input for the focused field.
    QueuePlatformEvents(*_input, _events);
    _input->BeginFrame();
    _interface->HandleInput(*_scene, *_input);
    if (_platform != nullptr) {
        _platform->SyncTextInput(*_input);
    }
    HandleLeaveKey();
    // 5. Before-first-frame steps of components created since the last frame.
    _scene->RunFirstFrameSteps();
    // 6. Physics (game): fixed steps for the time built up; bodies are then where this frame
    //    shows them.
    if (game && _physics != nullptr) {
        _physics->Step(deltaSeconds);
    }
    // 7. Per-frame steps, in creation order.
    _scene->RunFrameSteps();
    // 8. Delayed calls that are due, then routines (game), so both see this frame's per-frame work.
    if (game) {
        _scene->RunDelayedCalls();
        _scene->RunRoutines();
    }
    // 9. Animation (game) moves what the steps above asked for.
    if (game) {
        _animation->Advance(*_scene, deltaSeconds);
    }
    // 10. The screen fader (game); at its midpoint it asks for a scene, loaded in step 16.
    if (game) {
        _fader.Advance(deltaSeconds);
    }
    // 11. Recording (game), once a component has started it: the world as this frame draws it.
    if (game && _recorder != nullptr) {
        _recorder->Sample(*_scene, _time.time);
    }
    // 12. Interface: layout for this frame's poses, and the draw list only if the frame is drawn.
    _drawsThisFrame = _renderer != nullptr && _renderer->WantsFrame();
    _interface->Update(*_scene, _drawsThisFrame ? &_drawList : nullptr);
    // 13. Audio: sounds asked for during this frame start together, with their loop flags.
    if (_audio != nullptr) {
        _audio->Advance(_time.time);
    }
    // 14. Renderer: the world as everything above left it, the interface and the fader over it.
    //     While paused the cover is left out: it would hide the pause menu, nearly black mid-fade.
    if (_drawsThisFrame) {
        _renderer->Render(*_scene, _drawList, _time.paused ? Colour{0.0f, 0.0f, 0.0f, 0.0f} : _fader.Cover());
    }
    // 15. Deferred destruction, children before parents.
    _scene->FlushDestruction();
    // 16. Scene switch, last: nothing of the old scene runs after it.
    SwitchScene();
}

void Engine::RunFrames(int count, float deltaSeconds) {
    for (int i = 0; i < count && !_quit; ++i) {
        Frame(deltaSeconds);
    }
}

} // namespace engine
