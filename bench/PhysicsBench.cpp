// One fixed physics step of a busy trap scene: 64 convex ice shards thrown by an explosion and
// 10 contestants falling as ragdolls onto a floor.
#include "engine/core/Engine.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "scenes/ContestantBody.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int Shards = 64;
constexpr int Ragdolls = 10;

// A low wedge of ice as a slicer would leave it: a triangle per face, corners repeated.
std::vector<glm::vec3> ShardPoints(float size) {
    const glm::vec3 a(-size, 0.0f, -size), b(size, 0.0f, -size), c(0.0f, 0.0f, size);
    const glm::vec3 up(0.0f, 0.3f * size, 0.0f);
    const glm::vec3 corners[] = {a, b, c, a + up, b + up, c + up};
    const int faces[][3] = {{0, 1, 2}, {3, 5, 4}, {0, 3, 1}, {1, 3, 4},
                            {1, 4, 2}, {2, 4, 5}, {2, 5, 0}, {0, 5, 3}};
    std::vector<glm::vec3> points;
    for (const auto& face : faces) {
        for (int corner : face) {
            points.push_back(corners[corner]);
        }
    }
    return points;
}

struct TrapScene {
    std::unique_ptr<engine::Engine> engine;
    engine::BulletWorld* world = nullptr;

    TrapScene() {
        engine::EngineConfig config;
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        world = &engine->SetPhysics(std::make_unique<engine::BulletWorld>());
        engine::Scene& scene = engine->ActiveScene();
        engine::Scene::Assembly assembly(scene);

        engine::SceneObject& floor = scene.CreateObject("Floor");
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});

        std::vector<engine::RigidBody*> shards;
        const std::vector<glm::vec3> points = ShardPoints(0.3f);
        for (int i = 0; i < Shards; ++i) {
            engine::SceneObject& shard = scene.CreateObject("Shard");
            shard.SetPosition(
                {0.7f * static_cast<float>(i % 8) - 2.5f, 3.0f, 0.7f * static_cast<float>(i / 8) - 2.5f});
            shard.AddComponent<engine::ConvexMeshCollider>().SetPoints(points);
            shards.push_back(&shard.AddComponent<engine::RigidBody>());
        }
        std::vector<ContestantBody> contestants;
        for (int i = 0; i < Ragdolls; ++i) {
            contestants.push_back(
                ContestantBody::Build(scene, nullptr, {2.5f * static_cast<float>(i) - 11.0f, 0.5f, 8.0f}));
        }
        for (const ContestantBody& contestant : contestants) {
            for (engine::RigidBody* part : contestant.root->GetComponentsInChildren<engine::RigidBody>()) {
                part->SetKinematic(false);
            }
            contestant.mainBody->AddForce({0.0f, 0.0f, -300.0f});
        }
        for (engine::RigidBody* shard : shards) {
            shard->AddExplosionForce(300.0f, {0.0f, 2.0f, 0.0f}, 10.0f);
        }
    }
};

// Each iteration is one frame of exactly one fixed step. The scene is rebuilt every 2 s of
// simulated time, so the numbers are of bodies in motion, not of a heap asleep on the floor.
void BM_PhysicsStep(benchmark::State& state) {
    auto scene = std::make_unique<TrapScene>();
    int frames = 0;
    for (auto _ : state) {
        if (frames == 120) {
            state.PauseTiming();
            scene = std::make_unique<TrapScene>();
            frames = 0;
            state.ResumeTiming();
        }
        scene->world->Step(engine::PhysicsWorld::FixedStepSeconds);
        ++frames;
    }
    state.counters["bodies"] = static_cast<double>(scene->world->SimulatedBodyCount());
    state.counters["joints"] = static_cast<double>(scene->world->SimulatedJointCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
