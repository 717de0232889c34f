#include "engine/render/SceneRecorder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

namespace {
std::size_t RingSamples(const SceneRecorder::Limits& limits) {
    const double samples = std::ceil(std::max(0.0, limits.seconds) * std::max(1.0, limits.samplesPerSecond));
    return static_cast<std::size_t>(std::max(2.0, samples)) + 1;
}
} // namespace

SceneRecorder::SceneRecorder(Limits limits)
    : _limits(limits), _ring(RingSamples(limits)),
      _sampleEvery(1.0 / std::max(1.0, limits.samplesPerSecond)) {
    // An effect's index is kept in a byte.
    _limits.effects = std::min<std::size_t>(_limits.effects, 255);
    _limits.tracks = std::max<std::size_t>(_limits.tracks, 1);
    const std::size_t slots = _ring.Capacity();
    _poses.resize(slots * _limits.tracks);
    _tracks.resize(_limits.tracks);
    _particles.resize(slots * _limits.particles);
    _particleCounts.resize(slots, 0);
    _effects.resize(_limits.effects);
    _focusPositions.resize(slots);
    _focusKept.resize(slots, false);
    _trackStandIns.resize(_limits.tracks);
    _effectStandIns.resize(_limits.effects);
    _shownParticles.reserve(_limits.particles);
}

void SceneRecorder::Clear() {
    if (_playing) {
        EndPlayback();
    }
    _ring.Clear();
    _anySample = false;
    _nextSampleTime = 0.0;
    _seen.clear();
    for (Track& track : _tracks) {
        track = Track{};
    }
    for (Effect& effect : _effects) {
        effect = Effect{};
    }
    _focus.Reset();
    _leftOut = 0;
}

void SceneRecorder::Sample(const Scene& scene, double timeSeconds) {
    if (!_recording) {
        return;
    }
    // A fixed rate keeps the record's reach in seconds whatever the frame rate; a frame late by
    // a little still takes its sample.
    if (_anySample && timeSeconds + _sampleEvery * 0.25 < _nextSampleTime) {
        return;
    }
    if (_anySample && timeSeconds < _ring.NewestTime()) {
        return; // game time never goes back; a clock that did would break the ring's order
    }
    const std::uint64_t sample = _ring.NextSequence();
    if (!_anySample) {
        _firstSample = sample;
        _nextSampleTime = timeSeconds;
    }
    _anySample = true;
    _nextSampleTime = std::max(_nextSampleTime + _sampleEvery, timeSeconds + _sampleEvery * 0.5);
    const std::size_t slot = _ring.Push(timeSeconds);
    SampleMeshes(scene, sample);
    SampleParticles(scene, sample);
    const SceneObject* focus = _focus.Get();
    _focusKept[slot] = focus != nullptr;
    if (focus != nullptr) {
        _focusPositions[slot] = focus->Position();
    }
    FreeStaleTracks();
}

void SceneRecorder::SampleRenderer(MeshRenderer& live, std::uint64_t sample) {
    MeshRenderer* renderer = &live;
    const MeshFilter* filter = renderer->Object().GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->SharedMesh()) {
        return; // draws nothing
    }
    const SceneObject& object = renderer->Object();
    const std::uint64_t stamp = object.WorldStamp();
    auto [it, added] = _seen.try_emplace(renderer);
    Seen& seen = it->second;
    if (!added && seen.renderer.Get() != renderer) {
        seen = Seen{}; // a new renderer where a destroyed one lived
        added = true;
    }
    // The pose is read only when the stamp says it may have changed: most meshes stand still.
    auto now = [&object] { return Pose{object.Position(), object.Rotation(), object.LossyScale(), true}; };
    if (added) {
        seen.renderer = renderer;
        seen.stamp = stamp;
        seen.firstSample = sample;
        seen.lastSample = sample;
        seen.pose = now();
        seen.looks = {filter->SharedMesh(), renderer->materials, renderer->castShadows};
        // What the first sample finds was there all along; anything later appeared.
        if (sample != _firstSample) {
            StartTrack(seen, sample);
        }
    } else if (stamp != seen.stamp) {
        if (seen.track < 0) {
            StartTrack(seen, sample); // its earlier samples take the pose it held until now
        }
        seen.stamp = stamp;
        seen.pose = now();
    }
    seen.lastSample = sample;
    if (seen.track >= 0) {
        Track& track = _tracks[static_cast<std::size_t>(seen.track)];
        PoseAt(sample, static_cast<std::size_t>(seen.track)) = seen.pose; // the pose as of now
        track.lastShown = sample;
        track.lastWritten = sample + 1;
    }
}

void SceneRecorder::SampleMeshes(const Scene& scene, std::uint64_t sample) {
    const SceneObject* standIns = _standInRoot.Get();
    scene.ForEachComponent<MeshRenderer>([&](MeshRenderer& renderer) {
        if (standIns == nullptr || renderer.Object().Parent() != standIns) {
            SampleRenderer(renderer, sample);
        }
    });
    // While a replay shows, the scene's own hidden meshes are still there to record.
    for (const WeakRef<MeshRenderer>& hidden : _hiddenMeshes) {
        if (MeshRenderer* renderer = hidden.Get();
            renderer != nullptr && renderer->Object().ActiveInHierarchy()) {
            SampleRenderer(*renderer, sample);
        }
    }
    // Gone from view since the last sample (switched off, made inactive or destroyed): kept as a
    // track, so that it shows again up to the moment it went.
    for (auto it = _seen.begin(); it != _seen.end();) {
        Seen& seen = it->second;
        if (seen.lastSample == sample) {
            ++it;
            continue;
        }
        if (seen.track < 0) {
            StartTrack(seen, sample);
        }
        it = _seen.erase(it);
    }
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        Track& track = _tracks[i];
        if (track.inUse && track.lastWritten != sample + 1) {
            PoseAt(sample, i).shown = false;
            track.lastWritten = sample + 1;
        }
    }
}

bool SceneRecorder::StartTrack(Seen& seen, std::uint64_t sample) {
    // A track a replay's stand-in draws stays its own until the replay ends.
    std::size_t slot = 0;
    while (slot < _tracks.size() && (_tracks[slot].inUse || _trackStandIns[slot].Get() != nullptr)) {
        ++slot;
    }
    const auto free = _tracks.begin() + static_cast<std::ptrdiff_t>(slot);
    if (free == _tracks.end()) {
        ++_leftOut;
        return false;
    }
    const std::size_t index = static_cast<std::size_t>(free - _tracks.begin());
    free->inUse = true;
    free->live = seen.renderer;
    free->looks = seen.looks;
    free->lastShown = seen.lastSample;
    free->lastWritten = 0;
    seen.track = static_cast<int>(index);
    // Until now it stood still where it was last seen, from its first sighting on.
    for (std::uint64_t s = _ring.Oldest(); s < sample; ++s) {
        Pose& pose = PoseAt(s, index);
        pose = seen.pose;
        pose.shown = s >= seen.firstSample && s <= seen.lastSample;
    }
    // The sample being taken: hidden unless its renderer is found in it.
    PoseAt(sample, index).shown = false;
    return true;
}

void SceneRecorder::SampleParticles(const Scene& scene, std::uint64_t sample) {
    const std::size_t slot = _ring.SlotOf(sample);
    std::size_t count = 0;
    scene.ForEachComponent<ParticleEffect>([&](ParticleEffect& effect) {
        if (effect.held || effect.Particles().empty()) {
            return;
        }
        const int index = FindOrStartEffect(effect, sample);
        if (index < 0) {
            return;
        }
        for (const ParticleEffect::Particle& particle : effect.Particles()) {
            if (count == _limits.particles) {
                break;
            }
            _particles[slot * _limits.particles + count] = {particle, static_cast<std::uint8_t>(index)};
            ++count;
        }
        _effects[static_cast<std::size_t>(index)].lastShown = sample;
    });
    _particleCounts[slot] = static_cast<std::uint16_t>(std::min<std::size_t>(count, 0xFFFF));
}

int SceneRecorder::FindOrStartEffect(ParticleEffect& effect, std::uint64_t sample) {
    for (std::size_t i = 0; i < _effects.size(); ++i) {
        if (_effects[i].inUse && _effects[i].live.Get() == &effect) {
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < _effects.size(); ++i) {
        if (!_effects[i].inUse) {
            _effects[i].inUse = true;
            _effects[i].live = effect;
            _effects[i].settings = effect.settings;
            _effects[i].lastShown = sample;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneRecorder::FreeStaleTracks() {
    // A track whose every kept sample hides it has nothing left to show; while a replay shows,
    // every track keeps its stand-in.
    if (_playing) {
        return;
    }
    const std::uint64_t oldest = _ring.Oldest();
    for (Track& track : _tracks) {
        if (track.inUse && track.lastShown < oldest) {
            track = Track{};
        }
    }
    for (Effect& effect : _effects) {
        if (effect.inUse && effect.lastShown < oldest) {
            effect = Effect{};
        }
    }
}

bool SceneRecorder::TryFocusAt(double timeSeconds, glm::vec3& position) const {
    TimedRing::Bracket bracket;
    if (!_ring.TryBracket(timeSeconds, bracket)) {
        return false;
    }
    const std::size_t a = _ring.SlotOf(bracket.before);
    const std::size_t b = _ring.SlotOf(bracket.after);
    if (!_focusKept[a]) {
        return false;
    }
    position = _focusKept[b] ? glm::mix(_focusPositions[a], _focusPositions[b], bracket.fraction)
                             : _focusPositions[a];
    return true;
}

std::size_t SceneRecorder::TrackCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tracks.begin(), _tracks.end(), [](const Track& t) { return t.inUse; }));
}

std::size_t SceneRecorder::RingBytes() const {
    return _poses.size() * sizeof(Pose) + _particles.size() * sizeof(RecordedParticle) +
           _particleCounts.size() * sizeof(std::uint16_t) + _focusPositions.size() * sizeof(glm::vec3) +
           _ring.Capacity() * sizeof(double);
}

void SceneRecorder::BeginPlayback(Scene& scene) {
    if (_playing) {
        return;
    }
    _playing = true;
    // The stand-ins' creation steps wait for the assembly's end, so the held effects are set
    // up before one could emit.
    Scene::Assembly assembly(scene);
    SceneObject& root = scene.CreateObject("ReplayStandIns");
    _standInRoot = root;
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        const Track& track = _tracks[i];
        _trackStandIns[i].Reset();
        if (!track.inUse) {
            continue;
        }
        if (MeshRenderer* live = track.live.Get(); live != nullptr && live->Enabled()) {
            live->SetEnabled(false);
            _hiddenMeshes.emplace_back(*live);
        }
        SceneObject& standIn = scene.CreateObject("ReplayMesh", &root);
        standIn.AddComponent<MeshFilter>().SetMesh(track.looks.mesh);
        auto& renderer = standIn.AddComponent<MeshRenderer>();
        renderer.materials = track.looks.materials;
        renderer.castShadows = track.looks.castShadows;
        renderer.SetEnabled(false);
        _trackStandIns[i] = standIn;
    }
    for (std::size_t i = 0; i < _effects.size(); ++i) {
        _effectStandIns[i].Reset();
        if (!_effects[i].inUse) {
            continue;
        }
        SceneObject& standIn = scene.CreateObject("ReplayParticles", &root);
        auto& effect = standIn.AddComponent<ParticleEffect>();
        effect.held = true;
        effect.settings = _effects[i].settings;
        _effectStandIns[i] = effect;
    }
    // Live particles would show twice; a switched-off effect waits, its particles kept.
    for (ParticleEffect* effect : scene.FindComponents<ParticleEffect>()) {
        if (!effect->held) {
            effect->SetEnabled(false);
            _hiddenEffects.emplace_back(*effect);
        }
    }
}

void SceneRecorder::ShowAt(double timeSeconds) {
    TimedRing::Bracket bracket;
    if (!_playing || !_ring.TryBracket(timeSeconds, bracket)) {
        return;
    }
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        SceneObject* standIn = _trackStandIns[i].Get();
        if (standIn == nullptr) {
            continue;
        }
        const Pose& a = PoseAt(bracket.before, i);
        const Pose& b = PoseAt(bracket.after, i);
        auto* renderer = standIn->GetComponent<MeshRenderer>();
        if (renderer == nullptr) {
            continue;
        }
        renderer->SetEnabled(a.shown);
        if (!a.shown) {
            continue;
        }
        const float t = b.shown ? bracket.fraction : 0.0f;
        standIn->SetLocalPosition(glm::mix(a.position, b.position, t));
        standIn->SetLocalRotation(glm::slerp(a.rotation, b.rotation, t));
        standIn->SetLocalScale(glm::mix(a.scale, b.scale, t));
    }
    // Particles move on from the earlier sample as they were moving then.
    const std::size_t slot = _ring.SlotOf(bracket.before);
    const float since = static_cast<float>(std::max(0.0, timeSeconds - _ring.TimeOf(bracket.before)));
    for (std::size_t e = 0; e < _effects.size(); ++e) {
        ParticleEffect* standIn = _effectStandIns[e].Get();
        if (standIn == nullptr) {
            continue;
        }
        _shownParticles.clear();
        for (std::size_t i = 0; i < _particleCounts[slot]; ++i) {
            const RecordedParticle& recorded = _particles[slot * _limits.particles + i];
            if (recorded.effect != e) {
                continue;
            }
            ParticleEffect::Particle particle = recorded.particle;
            particle.position += particle.velocity * since;
            particle.age = std::min(particle.age + since, particle.lifetime);
            _shownParticles.push_back(particle);
        }
        standIn->SetParticles(_shownParticles);
    }
}

void SceneRecorder::EndPlayback() {
    if (!_playing) {
        return;
    }
    _playing = false;
    if (SceneObject* root = _standInRoot.Get()) {
        root->GetScene().Destroy(*root);
        // Out of sight at once, though gone only at the frame's end.
        root->SetActive(false);
    }
    _standInRoot.Reset();
    for (const WeakRef<MeshRenderer>& hidden : _hiddenMeshes) {
        if (MeshRenderer* renderer = hidden.Get()) {
            renderer->SetEnabled(true);
        }
    }
    for (const WeakRef<ParticleEffect>& hidden : _hiddenEffects) {
        if (ParticleEffect* effect = hidden.Get()) {
            effect->SetEnabled(true);
        }
    }
    _hiddenMeshes.clear();
    _hiddenEffects.clear();
}

} // namespace engine
