#pragma once

#include "engine/core/TimedRing.h"
#include "engine/core/WeakRef.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

class MeshRenderer;
class Scene;
class SceneObject;

// The last few seconds of what a scene showed, to be shown again: the world pose of every mesh
// that moved, appeared or vanished while recording, every particle, and the position of one
// object in focus, sampled at a fixed rate of game time. Meshes that stood still the whole time
// are not kept: they look the same when shown again.
//
// Played back by stand-ins: objects of the recorder's own that draw the recorded meshes and
// particles, while the scene's own are hidden. Nothing is run again and nothing of the scene is
// changed but the hidden renderers' enabled flags, restored at the end, so physics, the game and
// its random stream go on as they were.
//
// Memory is taken at construction (the rings); a steady recording allocates nothing per sample:
// only a mesh seen for the first time costs an entry.
class SceneRecorder {
public:
    struct Limits {
        double seconds = 4.25; // how far back the record reaches
        double samplesPerSecond = 60.0;
        std::size_t tracks =
            160; // moving meshes at once (a level moves under 100); more are left out, shown live
        std::size_t particles = 192; // particles in one sample (a splash has 160)
        std::size_t effects = 8;     // particle effects at once
    };
    SceneRecorder() : SceneRecorder(Limits{}) {}
    explicit SceneRecorder(Limits limits);

    // Recording runs between Start and Stop. Start keeps what was recorded before.
    void Start() { _recording = true; }
    void Stop() { _recording = false; }
    bool Recording() const { return _recording; }
    // Forgets everything (a new scene); stops playback first.
    void Clear();

    // The object whose world position is kept with each sample (the one a replay frames); null
    // keeps none.
    void SetFocus(const SceneObject* object) { _focus = object; }

    // Takes a sample of scene at timeSeconds (game time) when recording and one is due: once the
    // scene's frame has moved and animated everything, as it will be drawn.
    void Sample(const Scene& scene, double timeSeconds);

    bool Empty() const { return _ring.Empty(); }
    // The recorded stretch of game time; valid while not Empty().
    double OldestTime() const { return _ring.OldestTime(); }
    double NewestTime() const { return _ring.NewestTime(); }
    // The focus object's position at timeSeconds; false when it was not recorded then.
    bool TryFocusAt(double timeSeconds, glm::vec3& position) const;

    // Playback: stand-ins for the recorded meshes and particles go into scene and the scene's own
    // are hidden; ShowAt poses them as they were at timeSeconds; EndPlayback removes them and
    // shows the scene's own again. Recording goes on meanwhile, the hidden meshes included and the
    // stand-ins left out, so a replay begun early still sees the rest of what it shows come in.
    void BeginPlayback(Scene& scene);
    void ShowAt(double timeSeconds);
    void EndPlayback();
    bool Playing() const { return _playing; }

    // Meshes recorded now, and meshes left out because every track was taken.
    std::size_t TrackCount() const;
    std::size_t LeftOut() const { return _leftOut; }
    // Bytes of the rings (taken at construction).
    std::size_t RingBytes() const;

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        bool shown = false;
    };
    struct Looks {
        MeshPtr mesh;
        std::vector<MaterialPtr> materials;
        bool castShadows = true;
    };
    // A mesh being recorded; its poses are _poses[slot * tracks + index].
    struct Track {
        bool inUse = false;
        WeakRef<MeshRenderer> live;
        Looks looks;
        std::uint64_t lastShown = 0;   // the last sample that showed it
        std::uint64_t lastWritten = 0; // the last sample that wrote its pose (+1; 0: none)
    };
    // A mesh renderer seen while recording, moving or not.
    struct Seen {
        WeakRef<MeshRenderer> renderer;
        std::uint64_t stamp = 0;
        std::uint64_t firstSample = 0;
        std::uint64_t lastSample = 0;
        Pose pose;
        Looks looks;
        int track = -1;
    };
    struct Effect {
        bool inUse = false;
        WeakRef<ParticleEffect> live;
        ParticleSettings settings;
        std::uint64_t lastShown = 0;
    };
    struct RecordedParticle {
        ParticleEffect::Particle particle;
        std::uint8_t effect = 0;
    };

    Pose& PoseAt(std::uint64_t sample, std::size_t track) {
        return _poses[_ring.SlotOf(sample) * _limits.tracks + track];
    }
    const Pose& PoseAt(std::uint64_t sample, std::size_t track) const {
        return _poses[_ring.SlotOf(sample) * _limits.tracks + track];
    }
    void SampleMeshes(const Scene& scene, std::uint64_t sample);
    void SampleRenderer(MeshRenderer& renderer, std::uint64_t sample);
    void SampleParticles(const Scene& scene, std::uint64_t sample);
    // A track for seen, its earlier samples filled in from what seen knew; false when none is free.
    bool StartTrack(Seen& seen, std::uint64_t sample);
    int FindOrStartEffect(ParticleEffect& effect, std::uint64_t sample);
    void FreeStaleTracks();

    Limits _limits;
    TimedRing _ring;
    double _sampleEvery;
    double _nextSampleTime = 0.0;
    bool _recording = false;
    bool _anySample = false;
    std::uint64_t _firstSample = 0; // the first sample since Clear: what it sees was already there
    std::vector<Pose> _poses;
    std::vector<Track> _tracks;
    std::unordered_map<const MeshRenderer*, Seen> _seen;
    std::vector<RecordedParticle> _particles; // slot * particles + index
    std::vector<std::uint16_t> _particleCounts;
    std::vector<Effect> _effects;
    std::vector<glm::vec3> _focusPositions;
    std::vector<bool> _focusKept;
    WeakRef<const SceneObject> _focus;
    std::size_t _leftOut = 0;

    bool _playing = false;
    WeakRef<SceneObject> _standInRoot;
    std::vector<WeakRef<SceneObject>> _trackStandIns;     // by track
    std::vector<WeakRef<ParticleEffect>> _effectStandIns; // by effect
    std::vector<WeakRef<MeshRenderer>> _hiddenMeshes;
    std::vector<WeakRef<ParticleEffect>> _hiddenEffects;
    std::vector<ParticleEffect::Particle> _shownParticles;
};

} // namespace engine
