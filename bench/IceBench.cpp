// Building one ice slab's shards at level load: the template copied into a scene with physics,
// the slicer's three generations of cuts, the 64 piece objects with their colliders and bodies,
// and the frame in which the broken ice takes them as dynamic shards. The anchor builds 64
// plain dynamic boxes with the same components, so the figure can be read as a ratio on a
// machine whose speed drifts.
#include "arena/BrokenIceBuilder.h"
#include "arena/IcePlatform.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "scenes/IcePlatformTemplate.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct World {
    std::unique_ptr<engine::Engine> engine;

    World() {
        engine::EngineConfig config;
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        engine->SetPhysics(std::make_unique<engine::BulletWorld>());
        RegisterIcePlatformTemplate(*engine);
    }
};

// Two frames: the one in which the slab is cut and the shards are made, and the next, whose
// physics step builds the shards' dynamic bodies.
void BM_IceSlabShards(benchmark::State& state) {
    int shards = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        const engine::ObjectTemplate* ice = world->engine->GetTemplates().FindOrNull(IcePlatformTemplateName);
        state.ResumeTiming();
        engine::SceneObject& slab = world->engine->ActiveScene().Instantiate(*ice);
        world->engine->Frame(Frame);
        world->engine->Frame(Frame);
        state.PauseTiming();
        const auto* builder = slab.GetComponent<BrokenIceBuilder>();
        if (builder == nullptr || !builder->Built()) {
            state.SkipWithError("the shards were not built");
            break;
        }
        shards = static_cast<int>(slab.FindChild("BrokenIce")->Children().size());
        world.reset();
        state.ResumeTiming();
    }
    state.counters["shards"] = shards;
}
BENCHMARK(BM_IceSlabShards)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The frame of the springing: the broken ice switched on, its shards pushed, the splash spawned,
// and the physics step that takes the shards into the world and finds their first contacts.
void BM_SpringingFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        engine::SceneObject& slab = world->engine->ActiveScene().Instantiate(
            *world->engine->GetTemplates().FindOrNull(IcePlatformTemplateName));
        world->engine->Frame(Frame);
        world->engine->Frame(Frame);
        auto* platform = slab.GetComponent<IcePlatform>();
        state.ResumeTiming();
        platform->ActivatePlatform();
        world->engine->Frame(Frame);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpringingFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_AnchorSixtyFourBoxes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        engine::Scene& scene = world->engine->ActiveScene();
        state.ResumeTiming();
        engine::SceneObject& root = scene.CreateObject("Boxes");
        for (int i = 0; i < 64; ++i) {
            engine::SceneObject& box = scene.CreateObject("Box", &root);
            box.SetLocalPosition({0.3f * static_cast<float>(i % 8), 0.0f, 0.3f * static_cast<float>(i / 8)});
            box.AddComponent<engine::MeshRenderer>().materials = {engine::MakeMaterial({1, 1, 1, 1})};
            box.AddComponent<engine::MeshFilter>().SetMesh(engine::MakeBox(glm::vec3(0.25f)));
            box.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.25f));
            box.AddComponent<engine::RigidBody>();
        }
        world->engine->Frame(Frame);
        world->engine->Frame(Frame);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnchorSixtyFourBoxes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
