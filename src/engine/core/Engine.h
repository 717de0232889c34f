#pragma once

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/ScreenFader.h"
#include "engine/core/Trace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

struct FrameTime {
    double time = 0.0;       // game seconds since launch, at this frame; stands still while paused
    float deltaTime = 0.0f;  // game seconds this frame covers; 0 while paused
    std::uint64_t frame = 0; // frames since launch; 0 before the first
    // Seconds of frames run since launch, paused or not: the clock of scripted input and
    // screenshots. Equal to time as long as the game has never been paused.
    double runTime = 0.0;
    bool paused = false; // this frame is a paused one (see Engine::SetGamePaused)
};

// The steps of a frame that backends (input, physics, animation, drawing) plug into.
enum class FramePhase { Input, Physics, Animation, Draw };

// Whether a backend's step goes on while the game is paused: input, the interface and drawing
// do, so a pause menu works; physics and animation stand still with the game.
enum class WhilePaused { Runs, Stops };

struct EngineConfig {
    std::uint64_t seed = 0;
    // Save data folder; empty keeps preferences and analytics in memory only.
    std::filesystem::path dataFolder;
    std::filesystem::path assetsFolder;
    bool echoLog = true;
};

// The engine the game's components run in: its services, the active scene and the frame loop.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& GetLog() { return _log; }
    Random& GetRandom() { return _random; }
    PreferenceStore& Preferences() { return *_preferences; }
    Resources& GetResources() { return _resources; }
    Templates& GetTemplates() { return _resources.GetTemplates(); }
    Analytics& GetAnalytics() { return *_analytics; }
    Trace& GetTrace() { return _trace; }
    SceneRegistry& Scenes() { return _scenes; }
    ScreenFader& Fader() { return _fader; }
    const FrameTime& Time() const { return _time; }
    const EngineConfig& Config() const { return _config; }

    // The scene now running; an empty scene named "" before the first load.
    Scene& ActiveScene() { return *_scene; }
    // Loads the named scene at the end of this frame. A name with no scene is logged and ignored.
    void LoadScene(std::string name);
    // Loads the named scene now (at start-up, or in tests between frames); false if there is none.
    bool LoadSceneNow(const std::string& name);

    // One frame of deltaSeconds, in the engine's fixed order (see Frame in Engine.cpp).
    void Frame(float deltaSeconds);
    // count frames of a fixed step: the driver of tests and of --fixed-dt.
    void RunFrames(int count, float deltaSeconds);

    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    // Pauses or resumes the game from the next frame on. A paused frame still reads input, runs
    // the steps of objects that run while paused (a pause menu), lays out and draws; game time
    // stands still and nothing else steps: no physics, animation, per-frame step, delayed call,
    // routine or fade. The audio pauses with it. Traced as "paused" and "resumed". Loading a scene
    // resumes, as the menu that paused goes with the old scene.
    void SetGamePaused(bool paused);
    bool GamePaused() const { return _gamePaused; }

    // Backends register their step of the frame here.
    void AddSystem(FramePhase phase, std::function<void(float deltaSeconds)> step,
                   WhilePaused whilePaused = WhilePaused::Runs);

    // Services provided by backends (physics world, audio, renderer, input), one per type.
    template <class S> S& Provide(std::unique_ptr<S> service) {
        S& ref = *service;
        _services[std::type_index(typeid(S))] = std::shared_ptr<void>(std::move(service));
        _serviceOrder.push_back(std::type_index(typeid(S)));
        return ref;
    }
    template <class S> S* ServiceOrNull() const {
        auto it = _services.find(std::type_index(typeid(S)));
        return it == _services.end() ? nullptr : static_cast<S*>(it->second.get());
    }

private:
    void RunSystems(FramePhase phase, float deltaSeconds);
    void SwitchScene();

    EngineConfig _config;
    Log _log;
    Random _random;
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<Analytics> _analytics;
    Resources _resources;
    Trace _trace;
    SceneRegistry _scenes;
    ScreenFader _fader;
    FrameTime _time;
    std::unique_ptr<Scene> _scene;
    std::vector<std::string> _sceneRequests;
    struct System {
        FramePhase phase;
        WhilePaused whilePaused;
        std::function<void(float)> step;
    };
    std::vector<System> _systems;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _services;
    std::vector<std::type_index> _serviceOrder;
    bool _quit = false;
    bool _gamePaused = false;
};

} // namespace engine
