#include "engine/core/Engine.h"

#include "engine/audio/AudioOutput.h"

namespace engine {

namespace {
std::filesystem::path InFolder(const std::filesystem::path& folder, const char* file) {
    return folder.empty() ? std::filesystem::path() : folder / file;
}
} // namespace

Engine::Engine(EngineConfig config)
    : _config(std::move(config)), _random(_config.seed), _resources(_config.assetsFolder),
      _fader([this](const std::string& scene) { LoadScene(scene); }) {
    _log.SetEcho(_config.echoLog);
    _preferences = std::make_unique<PreferenceStore>(InFolder(_config.dataFolder, "preferences.json"), _log);
    _analytics = std::make_unique<Analytics>(InFolder(_config.dataFolder, "analytics.jsonl"), _log);
    _trace.SetStamp([this](nlohmann::json& record) {
        record["t"] = _time.time;
        record["frame"] = _time.frame;
        record["scene"] = _scene ? _scene->Name() : std::string();
    });
    _scene = std::make_unique<Scene>(*this, "");
}

Engine::~Engine() {
    // Components may still talk to backends while they are destroyed; backends go after them,
    // newest first.
    _scene.reset();
    for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) {
        _services.erase(*it);
    }
}

void Engine::AddSystem(FramePhase phase, std::function<void(float)> step, WhilePaused whilePaused) {
    _systems.push_back({phase, whilePaused, std::move(step)});
}

void Engine::RunSystems(FramePhase phase, float deltaSeconds) {
    for (System& system : _systems) {
        if (system.phase == phase && !(_time.paused && system.whilePaused == WhilePaused::Stops)) {
            system.step(deltaSeconds);
        }
    }
}

void Engine::SetGamePaused(bool paused) {
    if (paused == _gamePaused) {
        return;
    }
    _gamePaused = paused;
    if (auto* audio = ServiceOrNull<AudioOutput>()) {
        audio->SetPaused(paused);
    }
    _trace.Write(paused ? "paused" : "resumed", nlohmann::json::object());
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
    SetGamePaused(false);
    // The old scene is emptied while it is still the active one, so its destroyed steps see it.
    _scene->Unload();
    _scene = std::make_unique<Scene>(*this, name);
    {
        Scene::Assembly assembly(*_scene);
        (*builder)(*_scene);
    }
    _trace.Write("scene_loaded", {{"name", name}});
    return true;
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

// One frame. The order is the contract every component relies on:
void Engine::Frame(float deltaSeconds) {
    // 1. The clock: every step of this frame sees the same time and step. The run's clock always
    //    moves; game time not while paused, so nothing counted in it comes due.
    ++_time.frame;
    _time.runTime += static_cast<double>(deltaSeconds);
    _time.paused = _gamePaused;
    _time.deltaTime = _time.paused ? 0.0f : deltaSeconds;
    _time.time += static_cast<double>(_time.deltaTime);
    // 2. Input: platform events first, so every later step sees this frame's touches and keys.
    RunSystems(FramePhase::Input, deltaSeconds);
    // 3. Before-first-frame steps of components created since the last frame (while paused,
    //    only of objects that run while paused, as for every step below).
    _scene->RunFirstFrameSteps();
    // 4. Physics: fixed steps for the time that has built up; bodies are then where the frame shows them.
    RunSystems(FramePhase::Physics, deltaSeconds);
    // 5. Per-frame steps, in creation order.
    _scene->RunFrameSteps();
    // 6. Delayed calls that are due, then routines, so both see this frame's per-frame work.
    if (!_time.paused) {
        _scene->RunDelayedCalls();
        _scene->RunRoutines();
    }
    // 7. Animation controllers move what the steps above asked for.
    RunSystems(FramePhase::Animation, deltaSeconds);
    // 8. The screen fader; at its midpoint it asks for a scene, loaded in step 11.
    if (!_time.paused) {
        _fader.Advance(deltaSeconds);
    }
    // 9. Drawing, of the world as it stands after everything above.
    RunSystems(FramePhase::Draw, deltaSeconds);
    // 10. Deferred destruction, children before parents.
    _scene->FlushDestruction();
    // 11. Scene switch, last: nothing of the old scene runs after it.
    SwitchScene();
}

void Engine::RunFrames(int count, float deltaSeconds) {
    for (int i = 0; i < count && !_quit; ++i) {
        Frame(deltaSeconds);
    }
}

} // namespace engine
