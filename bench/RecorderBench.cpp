// One sample of the scene record, in a scene the size of a level's: 400 meshes standing still,
// 90 moving every frame (a level moves under 100 at once) and a splash of 160 drops. The anchor
// moves the same meshes without sampling, so the sample's cost reads as what it adds to a frame.
#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneRecorder.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double Step = 1.0 / 60.0;

struct World {
    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::SceneObject*> movers;
    engine::SceneRecorder recorder;
    double time = 0.0;

    World() {
        engine::EngineConfig config;
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        engine::Scene& scene = engine->ActiveScene();
        const engine::MeshPtr box = engine::MakeBox();
        const engine::MaterialPtr material = engine::MakeMaterial({0.5f, 0.6f, 0.7f, 1.0f});
        for (int i = 0; i < 490; ++i) {
            engine::SceneObject& object = scene.CreateObject("Mesh");
            object.SetPosition({static_cast<float>(i % 30), 0.0f, static_cast<float>(i / 30)});
            object.AddComponent<engine::MeshFilter>().SetMesh(box);
            object.AddComponent<engine::MeshRenderer>().SetMaterial(material);
            if (i < 90) {
                movers.push_back(&object);
            }
        }
        engine::ParticleSettings splash;
        splash.burstCount = 160;
        splash.minLifetimeSeconds = 1.0e6f;
        splash.maxLifetimeSeconds = 1.0e6f;
        scene.Instantiate(engine::ParticleEffect::MakeTemplate("Splash", splash));
        recorder.Start();
    }

    void Move() {
        time += Step;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            movers[i]->SetPosition({static_cast<float>(i), std::sin(static_cast<float>(time)), 0.0f});
        }
    }
};

void BM_MoveOnly(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        world.Move();
    }
}
BENCHMARK(BM_MoveOnly)->Unit(benchmark::kMicrosecond);

void BM_MoveAndSample(benchmark::State& state) {
    World world;
    // Past the ring's reach first: the steady state, every slot written before.
    for (int i = 0; i < 600; ++i) {
        world.Move();
        world.recorder.Sample(world.engine->ActiveScene(), world.time);
    }
    for (auto _ : state) {
        world.Move();
        world.recorder.Sample(world.engine->ActiveScene(), world.time);
    }
    state.counters["tracks"] = static_cast<double>(world.recorder.TrackCount());
    state.counters["ring_MB"] = static_cast<double>(world.recorder.RingBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MoveAndSample)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
