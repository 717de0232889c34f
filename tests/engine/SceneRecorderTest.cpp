#include "engine/render/SceneRecorder.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

// Every allocation of this test program is counted, so a test can tell that a stretch of frames
// took none.
namespace {
std::atomic<long> allocations{0};
}

// Under the address sanitizer its own allocator must pair every new with its delete. GCC says so
// by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

#if !defined(UNDER_ADDRESS_SANITIZER)
#if defined(__GNUC__) && !defined(__clang__)
// The replacements below pair malloc with free; GCC, seeing them inlined into code that called
// new, takes the pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size > 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
constexpr bool CountsAllocations = true;
#else
constexpr bool CountsAllocations = false;
#endif

namespace {

constexpr float Step = 1.0f / 60.0f;

engine::EngineConfig QuietConfig() {
    engine::EngineConfig config;
    config.seed = 11;
    config.echoLog = false;
    return config;
}

// A scene of a few meshes, the engine's recorder started with its first frame.
class SceneRecorderTest : public testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        ASSERT_TRUE(engine.LoadSceneNow("Test"));
        Recorder().Start();
    }
    engine::Scene& Scene() { return engine.ActiveScene(); }
    engine::SceneRecorder& Recorder() { return engine.Recorder(); }

    engine::SceneObject& Mesh(const char* name, glm::vec3 at) {
        engine::SceneObject& object = Scene().CreateObject(name);
        object.SetPosition(at);
        object.AddComponent<engine::MeshFilter>().SetMesh(engine::MakeBox());
        object.AddComponent<engine::MeshRenderer>().SetMaterial(
            engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
        return object;
    }
    // The stand-in that draws object's mesh in a playback, or null.
    engine::SceneObject* StandInFor(const engine::SceneObject& object) {
        const engine::SceneObject* root = Scene().FindOrNull("ReplayStandIns");
        if (root == nullptr) {
            return nullptr;
        }
        const engine::MeshPtr& mesh = object.GetComponent<engine::MeshFilter>()->SharedMesh();
        for (engine::SceneObject* child : root->Children()) {
            const auto* filter = child->GetComponent<engine::MeshFilter>();
            if (filter != nullptr && filter->SharedMesh() == mesh) {
                return child;
            }
        }
        return nullptr;
    }
    static bool Shows(const engine::SceneObject* standIn) {
        return standIn != nullptr && standIn->GetComponent<engine::MeshRenderer>()->Enabled();
    }
    // Frames until game time reaches seconds, calling between(time of the next frame) before each.
    template <class Between> void RunUntil(double seconds, Between between) {
        while (engine.Time().time + 1e-9 < seconds) {
            between(engine.Time().time + Step);
            engine.Frame(Step);
        }
    }

    engine::Engine engine{QuietConfig()};
};

TEST_F(SceneRecorderTest, MovingMeshIsShownAgainAtItsPosesAndTheStillOneIsLeftLive) {
    engine::SceneObject& mover = Mesh("Mover", {0.0f, 0.0f, 0.0f});
    engine::SceneObject& still = Mesh("Still", {5.0f, 0.0f, 0.0f});
    // Still for a while, then along x at 2 m/s and turning about y.
    RunUntil(2.0, [&](double t) {
        const float moving = static_cast<float>(std::max(0.0, t - 1.0));
        mover.SetPosition({2.0f * moving, 0.0f, 0.0f});
        mover.SetEulerAngles({0.0f, 90.0f * moving, 0.0f});
    });
    EXPECT_EQ(Recorder().TrackCount(), 1u);

    Recorder().BeginPlayback(Scene());
    EXPECT_FALSE(mover.GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(still.GetComponent<engine::MeshRenderer>()->Enabled());
    engine::SceneObject* standIn = StandInFor(mover);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(StandInFor(still), nullptr);

    // Before it moved it is shown where it stood, then between two samples where it was between them.
    Recorder().ShowAt(0.5);
    EXPECT_TRUE(Shows(standIn));
    EXPECT_NEAR(standIn->Position().x, 0.0f, 1e-5f);
    const double between = 1.5 + Step * 0.5;
    Recorder().ShowAt(between);
    EXPECT_NEAR(standIn->Position().x, 2.0f * (between - 1.0), 1e-3f);
    EXPECT_NEAR(standIn->EulerAngles().y, 90.0f * (between - 1.0), 0.05f);

    Recorder().EndPlayback();
    EXPECT_TRUE(mover.GetComponent<engine::MeshRenderer>()->Enabled());
    engine.Frame(Step);
    EXPECT_EQ(Scene().FindOrNull("ReplayStandIns"), nullptr);
}

// Puts its object at x = game time in its frame step, and at y = 1 from a delayed call at 0.5 s.
class Clockwork : public engine::Component {
protected:
    void OnFirstFrame() override { INVOKE(Lift, 0.5f); }
    void OnFrame() override {
        Object().SetPosition({static_cast<float>(GetEngine().Time().time), Object().Position().y, 0.0f});
    }

private:
    void Lift() { Object().SetPosition({Object().Position().x, 1.0f, 0.0f}); }
};

TEST_F(SceneRecorderTest, EachSampleHoldsTheWorldAsItsFrameLeftIt) {
    engine::SceneObject& mover = Mesh("Mover", {0.0f, 0.0f, 0.0f});
    mover.AddComponent<Clockwork>();
    RunUntil(1.0, [](double) {});
    Recorder().BeginPlayback(Scene());
    engine::SceneObject* standIn = StandInFor(mover);
    ASSERT_NE(standIn, nullptr);
    // Sampled after the frame steps and the delayed calls of its own frame, not before them.
    for (int frame : {20, 29, 30, 31, 32, 45}) {
        const double t = frame * static_cast<double>(Step);
        Recorder().ShowAt(t);
        EXPECT_NEAR(standIn->Position().x, t, 1e-4) << frame;
        // Due half a second after the first frame step, at frame 31.
        EXPECT_EQ(standIn->Position().y, frame >= 31 ? 1.0f : 0.0f) << frame;
    }
    Recorder().EndPlayback();
}

TEST_F(SceneRecorderTest, MeshesThatAppearOrGoAreShownOnlyWhileTheyWereSeen) {
    engine::SceneObject& switchedOff = Mesh("SwitchedOff", {1.0f, 0.0f, 0.0f});
    engine::WeakRef<engine::SceneObject> destroyed = Mesh("Destroyed", {2.0f, 0.0f, 0.0f});
    engine::SceneObject* appeared = nullptr;
    RunUntil(1.5, [&](double t) {
        if (t >= 0.5 && appeared == nullptr) {
            appeared = &Mesh("Appeared", {3.0f, 0.0f, 0.0f});
        }
        if (t >= 0.75) {
            switchedOff.GetComponent<engine::MeshRenderer>()->SetEnabled(false);
        }
        if (t >= 1.0 && destroyed) {
            Scene().Destroy(*destroyed); // gone at the frame's end
        }
    });
    ASSERT_NE(appeared, nullptr);
    Recorder().BeginPlayback(Scene());
    // The switched-off renderer stays off: the replay shows it again, the scene does not.
    EXPECT_FALSE(switchedOff.GetComponent<engine::MeshRenderer>()->Enabled());
    engine::SceneObject* appearedStandIn = StandInFor(*appeared);
    engine::SceneObject* offStandIn = StandInFor(switchedOff);
    ASSERT_NE(appearedStandIn, nullptr);
    ASSERT_NE(offStandIn, nullptr);
    ASSERT_EQ(Scene().FindOrNull("ReplayStandIns")->Children().size(), 3u);

    struct Case {
        double time;
        bool appeared, switchedOff, destroyed;
    };
    const Case cases[] = {{0.25, false, true, true},
                          {0.6, true, true, true},
                          {0.9, true, false, true},
                          {1.2, true, false, false}};
    for (const Case& c : cases) {
        Recorder().ShowAt(c.time);
        EXPECT_EQ(Shows(appearedStandIn), c.appeared) << c.time;
        EXPECT_EQ(Shows(offStandIn), c.switchedOff) << c.time;
        // The destroyed one's stand-in is the third; its mesh is the only one not found above.
        int shown = 0;
        for (engine::SceneObject* child : Scene().FindOrNull("ReplayStandIns")->Children()) {
            shown += Shows(child) ? 1 : 0;
        }
        EXPECT_EQ(shown, int(c.appeared) + int(c.switchedOff) + int(c.destroyed)) << c.time;
    }
    Recorder().ShowAt(0.6);
    EXPECT_NEAR(offStandIn->Position().x, 1.0f, 1e-6f);
    Recorder().EndPlayback();
}

// A burst at 0.2 s, recorded until it is over at 1.5 s.
void RecordBurst(engine::Engine& engine) {
    engine::ParticleSettings settings;
    settings.burstCount = 10;
    settings.minLifetimeSeconds = 0.5f;
    settings.maxLifetimeSeconds = 0.5f;
    settings.gravity = {0.0f, 0.0f, 0.0f};
    settings.drag = 0.0f;
    engine.RunFrames(12, Step);
    engine.ActiveScene().Instantiate(engine::ParticleEffect::MakeTemplate("Burst", settings));
    engine.RunFrames(78, Step);
}

TEST_F(SceneRecorderTest, ParticlesAreShownAgainWithoutDrawingFromTheRandomStream) {
    RecordBurst(engine);
    ASSERT_TRUE(Scene().FindComponents<engine::ParticleEffect>().empty()); // the burst is over

    Recorder().BeginPlayback(Scene());
    engine.Frame(Step);
    Recorder().ShowAt(0.4);
    const auto effects = Scene().FindComponents<engine::ParticleEffect>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(effects[0]->held);
    ASSERT_EQ(effects[0]->Particles().size(), 10u);
    for (const auto& p : effects[0]->Particles()) {
        // In a straight line at 2 to 4 m/s from where it began, for about 0.2 s.
        const float travelled = glm::length(p.position);
        EXPECT_GT(travelled, 2.0f * 0.18f);
        EXPECT_LT(travelled, 4.0f * 0.22f);
        EXPECT_NEAR(p.age, 0.2f, 0.02f);
    }
    Recorder().ShowAt(1.0); // after the burst: none
    EXPECT_TRUE(effects[0]->Particles().empty());
    Recorder().EndPlayback();
    engine.Frame(Step);

    // A twin, seeded the same, that recorded the same and played nothing back: the streams agree.
    engine::Engine twin{QuietConfig()};
    twin.Scenes().Register("Test", [](engine::Scene&) {});
    ASSERT_TRUE(twin.LoadSceneNow("Test"));
    twin.Recorder().Start();
    RecordBurst(twin);
    twin.Frame(Step);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(engine.GetRandom().Range(0, 1 << 30), twin.GetRandom().Range(0, 1 << 30));
    }
}

TEST_F(SceneRecorderTest, KeepsItsLastSecondsInMemoryTakenOnceAndAllocatesNothingWhenSteady) {
    std::vector<engine::SceneObject*> movers;
    for (int i = 0; i < 20; ++i) {
        movers.push_back(&Mesh("Mover", {static_cast<float>(i), 0.0f, 0.0f}));
    }
    const std::size_t ringBytes = Recorder().RingBytes();
    EXPECT_LT(ringBytes, std::size_t{4} << 20); // a few megabytes, whatever plays
    auto sway = [&](double t) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            movers[i]->SetPosition(
                {static_cast<float>(i), std::sin(static_cast<float>(t) + static_cast<float>(i)), 0.0f});
        }
    };
    RunUntil(6.0, sway); // past the ring's reach: it has wrapped
    // The frame itself may allocate; recording must add nothing to it.
    long recording = allocations.load();
    RunUntil(9.0, sway);
    recording = allocations.load() - recording;
    Recorder().Stop();
    long idle = allocations.load();
    RunUntil(12.0, sway);
    idle = allocations.load() - idle;
    if (CountsAllocations) {
        EXPECT_EQ(recording, idle);
    }
    EXPECT_EQ(Recorder().RingBytes(), ringBytes);
    EXPECT_EQ(Recorder().TrackCount(), movers.size());
    // It reaches back its few seconds, no more.
    EXPECT_NEAR(Recorder().NewestTime() - Recorder().OldestTime(), engine::SceneRecorder::Limits{}.seconds,
                0.02);
    EXPECT_NEAR(Recorder().NewestTime(), 9.0, 0.02);
}

TEST_F(SceneRecorderTest, MeshesBeyondItsTracksAreLeftLive) {
    engine::SceneRecorder::Limits limits;
    limits.tracks = 2;
    engine::SceneRecorder small(limits);
    small.Start();
    std::vector<engine::SceneObject*> movers;
    for (int i = 0; i < 3; ++i) {
        movers.push_back(&Mesh("Mover", {0.0f, 0.0f, 0.0f}));
    }
    for (int frame = 1; frame <= 10; ++frame) {
        for (engine::SceneObject* mover : movers) {
            mover->SetPosition({static_cast<float>(frame), 0.0f, 0.0f});
        }
        engine.Frame(Step);
        small.Sample(Scene(), engine.Time().time);
    }
    EXPECT_EQ(small.TrackCount(), 2u);
    EXPECT_GT(small.LeftOut(), 0u);
    small.BeginPlayback(Scene());
    int hidden = 0;
    for (engine::SceneObject* mover : movers) {
        hidden += mover->GetComponent<engine::MeshRenderer>()->Enabled() ? 0 : 1;
    }
    EXPECT_EQ(hidden, 2);
    small.EndPlayback();
}

} // namespace
