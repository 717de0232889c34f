#pragma once

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/ScreenFader.h"
#include "engine/core/Trace.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationSystem;
class AudioOutput;
class Input;
class InputSource;
class PhysicsWorld;
class Platform;
class Renderer;
class SceneRecorder;
class UiSystem;

struct FrameTime {
    double time = 0.0;       // game seconds since launch, at this frame; stands still while paused
    float deltaTime = 0.0f;  // game seconds this frame covers; 0 while paused
    std::uint64_t frame = 0; // frames since launch; 0 before the first
    // Seconds of frames run since launch, paused or not: the clock of scripted input and
    // screenshots. Equal to time as long as the game has never been paused.
    double runTime = 0.0;
    bool paused = false; // this frame is a paused one (see Engine::SetGamePaused)
};

struct EngineConfig {
    std::uint64_t seed = 0;
    // Save data folder; empty keeps preferences and analytics in memory only.
    std::filesystem::path dataFolder;
    std::filesystem::path assetsFolder;
    bool echoLog = true;
};

// The engine the game's components run in: its services, the active scene and the frame.
//
// The frame calls its services in one written order (see Frame in Engine.cpp), each through a
// named slot: platform, input sources, input, physics, animation, interface, audio, renderer.
// Input, animation and the interface are the engine's own and always there; the others are
// backends the program (or a test) sets before the first frame, and an empty slot's step is
// skipped. The engine owns what it is given and destroys it after the scene, renderer first and
// platform last (a GL renderer needs the window's context until it is gone).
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
    // Faults of the game itself for the player to see (a save that cannot be written is posted here).
    PlayerNotices& Notices() { return _notices; }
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
    // The platform is in the background (a minimised window): frames advance nothing, not even
    // the run's clock, until it returns.
    bool InBackground() const { return _inBackground; }

    // Pauses or resumes the game from the next frame on. A paused frame still reads input, runs
    // the steps of objects that run while paused (a pause menu), lays out and draws; game time
    // stands still and nothing else steps: no physics, animation, per-frame step, delayed call,
    // routine or fade. The audio pauses with it. Traced as "paused" and "resumed". Loading a scene
    // resumes, as the menu that paused goes with the old scene.
    void SetGamePaused(bool paused);
    bool GamePaused() const { return _gamePaused; }

    // The slots, in frame order. Each Set replaces what the slot held; set backends before the
    // first frame (components look the physics world and the audio up at their creation).
    template <class P> P& SetPlatform(std::unique_ptr<P> platform) {
        P& ref = *platform;
        _platform = std::move(platform);
        return ref;
    }
    Platform* PlatformOrNull() const { return _platform.get(); }
    // Input sources step in the order they were added.
    template <class S> S& AddInputSource(std::unique_ptr<S> source) {
        S& ref = *source;
        _inputSources.push_back(std::move(source));
        return ref;
    }
    Input& GetInput() { return *_input; }
    template <class W> W& SetPhysics(std::unique_ptr<W> world) {
        W& ref = *world;
        _physics = std::move(world);
        return ref;
    }
    PhysicsWorld* PhysicsOrNull() const { return _physics.get(); }
    AnimationSystem& Animation() { return *_animation; }
    UiSystem& Interface() { return *_interface; }
    template <class A> A& SetAudio(std::unique_ptr<A> audio) {
        A& ref = *audio;
        _audio = std::move(audio);
        return ref;
    }
    AudioOutput* AudioOrNull() const { return _audio.get(); }
    template <class R> R& SetRenderer(std::unique_ptr<R> renderer) {
        R& ref = *renderer;
        _renderer = std::move(renderer);
        return ref;
    }
    Renderer* RendererOrNull() const { return _renderer.get(); }

    // This frame's platform events: the platform's, then the input sources'.
    PlatformEvents& Events() { return _events; }
    // The interface quads of this frame, back to front: components may add their own in their
    // frame steps, the interface adds its elements on a frame that is drawn. Kept until the next
    // frame begins.
    DrawList2D& DrawList() { return _drawList; }
    // Whether this frame is drawn: set before the interface step, which builds the draw list only then.
    bool DrawsThisFrame() const { return _drawsThisFrame; }

    // The record of the last seconds of the scene, sampled by the frame once it has moved and
    // animated everything (see SceneRecorder); made, with its memory, on first use. Loading a
    // scene clears it.
    SceneRecorder& Recorder();

private:
    bool PumpPlatform();
    void SilenceWhilePaused();
    void HandleLeaveKey();
    void SwitchScene();

    EngineConfig _config;
    Log _log;
    Random _random;
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<Analytics> _analytics;
    Resources _resources;
    Trace _trace;
    PlayerNotices _notices;
    SceneRegistry _scenes;
    ScreenFader _fader;
    FrameTime _time;
    std::unique_ptr<Scene> _scene;
    std::vector<std::string> _sceneRequests;
    PlatformEvents _events;
    DrawList2D _drawList;
    std::unique_ptr<SceneRecorder> _recorder;

    // Slots, in frame order; destroyed in reverse.
    std::unique_ptr<Platform> _platform;
    std::vector<std::unique_ptr<InputSource>> _inputSources;
    std::unique_ptr<Input> _input;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<AnimationSystem> _animation;
    std::unique_ptr<UiSystem> _interface;
    std::unique_ptr<AudioOutput> _audio;
    std::unique_ptr<Renderer> _renderer;

    bool _quit = false;
    bool _inBackground = false;
    bool _gamePaused = false;
    bool _drawsThisFrame = false;
};

} // namespace engine
