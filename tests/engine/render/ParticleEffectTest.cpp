/*
 * Checks a particle burst and the camera's scene lookup and projection, without a window or
 * renderer. Each test gets its own engine with one empty scene loaded, and builds the objects it
 * needs there. The particle test advances time by running frames of a fixed length, while the
 * camera tests query the component directly and run no frames.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace {

engine::EngineConfig QuietConfig() {
    engine::EngineConfig config;
    config.seed = 7;
    config.echoLog = false;
    return config;
}

class SceneFixture : public testing::Test {
protected:
    void SetUp() override {
        // The name must be registered before it can be loaded. A fatal failure here in SetUp keeps
        // the test body from running without a scene.
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        ASSERT_TRUE(engine.LoadSceneNow("Test"));
    }
    engine::Scene& Scene() { return engine.ActiveScene(); }

    engine::Engine engine{QuietConfig()};
};

using ParticleEffectTest = SceneFixture;

TEST_F(ParticleEffectTest, BurstFromATemplateStartsWhereItIsPlacedAndRemovesItsObjectWhenDone) {
    engine::ParticleSettings settings;
    settings.burstCount = 12;
    settings.minLifetimeSeconds = 0.5f;
    settings.maxLifetimeSeconds = 1.0f;
    settings.startColour = {1.0f, 0.0f, 0.0f, 1.0f};
    settings.endColour = {0.0f, 0.0f, 1.0f, 0.0f};
    settings.startSize = 1.0f;
    settings.endSize = 0.0f;
    const engine::ObjectTemplate splash = engine::ParticleEffect::MakeTemplate("Splash", settings);
    const glm::vec3 at{3.0f, 1.0f, -2.0f};
    engine::SceneObject& object = Scene().Instantiate(splash, nullptr, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(object.Name(), "Splash");
    // Held weakly because the object is expected to remove itself, and the checks below ask
    // whether it still exists.
    engine::WeakRef<engine::ParticleEffect> effect = object.GetComponent<engine::ParticleEffect>();
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->Particles().size(), 12u);
    for (const auto& p : effect->Particles()) {
        EXPECT_EQ(p.position, at);
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
        // Within 45 degrees of straight up, at 2 to 4 m/s.
        EXPECT_GT(p.velocity.y, 0.0f);
        EXPECT_GE(glm::length(p.velocity), 2.0f - 1e-4f);
        EXPECT_LE(glm::length(p.velocity), 4.0f + 1e-4f);
    }
    // Half a second into a one-second life, so each value that runs between 0 and 1 must read 0.5,
    // whichever way it runs.
    engine::ParticleEffect::Particle halfway{at, {}, 0.5f, 1.0f};
    const engine::Colour mid = effect->ColourOf(halfway);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_FLOAT_EQ(effect->SizeOf(halfway), 0.5f);

    // Still alive while the longest-lived particle lives; gone once every particle has died.
    engine.RunFrames(5, 0.05f);
    ASSERT_TRUE(effect);
    // 5 x 0.05 = 0.25 s is under the shortest lifetime, so front() exists; at 4 m/s at most it has
    // risen no more than 1 m.
    EXPECT_LT(effect->Particles().front().position.y, at.y + 4.0f * 0.25f + 1e-3f);
    // 21 frames in total make 1.05 s, just past the longest lifetime of 1 s.
    engine.RunFrames(16, 0.05f);
    EXPECT_FALSE(effect);
}

using CameraTest = SceneFixture;

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCamera) {
    EXPECT_EQ(engine::Camera::Main(Scene()), nullptr);
    auto& off = Scene().CreateObject("Off").AddComponent<engine::Camera>();
    off.SetEnabled(false);
    engine::SceneObject& hiddenObject = Scene().CreateObject("Hidden");
    hiddenObject.AddComponent<engine::Camera>();
    hiddenObject.SetActive(false);
    auto& main = Scene().CreateObject("Main").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(Scene()), &main);
    // Off was created before Main, so once enabled it takes precedence.
    off.SetEnabled(true);
    EXPECT_EQ(engine::Camera::Main(Scene()), &off);
}

TEST_F(CameraTest, WorldToScreenPointPutsWhatIsAheadAtTheCentreAndUpAboveIt) {
    auto& camera = Scene().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.Object().SetLocalPosition({0.0f, 1.0f, 5.0f});
    const glm::vec2 screen{540.0f, 960.0f};
    const glm::vec3 ahead = camera.WorldToScreenPoint({0.0f, 1.0f, 0.0f}, screen);
    EXPECT_NEAR(ahead.x, 270.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 480.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    const glm::vec3 upRight = camera.WorldToScreenPoint({1.0f, 2.0f, 0.0f}, screen);
    EXPECT_GT(upRight.x, 270.0f);
    // Screen y grows downwards, so a higher point has a smaller y.
    EXPECT_LT(upRight.y, 480.0f);
    // Turned half round, the camera has the point behind it.
    camera.Object().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 1.0f, 0.0f}, screen).z, 0.0f);
}

} // namespace
