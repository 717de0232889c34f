/*
 * Checks two components that move scenery: one makes an object repeat another's moves and turns,
 * the other spins its own object. The tests step the real engine by a fixed quarter second and
 * compare the resulting pose. The follower works with changes since the last pose it noted, so the
 * tests run one frame after binding, before they move the target, to settle the pose from which
 * changes count.
 */
#include "arena/Rotate.h"
#include "arena/TransformBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/EulerAngles.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

class DressingMotionTest : public ::testing::Test {
protected:
    static engine::EngineConfig Quiet() {
        engine::EngineConfig config;
        config.echoLog = false;
        return config;
    }
    static constexpr float Step = 0.25f;

    engine::Scene& Scene() { return engine.ActiveScene(); }

    // Same orientation: the quaternions agree up to sign.
    static void ExpectSameTurn(glm::quat a, glm::quat b) {
        // For unit quaternions this is the cosine of half the angle between them, so a tolerance
        // of 1e-5 still accepts a difference of about half a degree.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    }

    // `main` is the object that gets moved, `target` the one it copies. The binder has an object
    // of its own, so it keeps running when either of them is destroyed.
    TransformBinder& Bind(engine::SceneObject& target, engine::SceneObject& main) {
        auto& binder = Scene().CreateObject("Binder").AddComponent<TransformBinder>();
        binder.TargetTransform = target;
        binder.MainTransform = main;
        return binder;
    }

    engine::Engine engine{Quiet()};
};

TEST_F(DressingMotionTest, TheFollowerRepeatsTheTargetsMovesAndTurnsButKeepsItsOffset) {
    engine::SceneObject& target = Scene().CreateObject("Mast");
    target.SetPosition({1.0f, 2.0f, 3.0f});
    target.SetEulerAngles({0.0f, 30.0f, 0.0f});
    engine::SceneObject& banner = Scene().CreateObject("Banner");
    banner.SetPosition({5.0f, 0.0f, 0.0f});
    banner.SetEulerAngles({0.0f, 0.0f, 10.0f});
    Bind(target, banner);
    engine.Frame(Step); // the starting pose is taken before the first frame
    EXPECT_EQ(banner.Position(), glm::vec3(5.0f, 0.0f, 0.0f));

    target.SetPosition({2.0f, 4.0f, 3.0f});
    target.SetEulerAngles({0.0f, 50.0f, 0.0f});
    engine.Frame(Step);
    // The target moved by (1, 2, 0), which takes the follower from (5, 0, 0) to (6, 2, 0). Its 20°
    // turn about y is added to the follower's rotation but does not swing the follower around the
    // target.
    EXPECT_NEAR(glm::distance(banner.Position(), glm::vec3(6.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
    ExpectSameTurn(banner.Rotation(), engine::QuatFromEuler({0.0f, 20.0f, 10.0f}));

    // Standing still: nothing more.
    engine.Frame(Step);
    EXPECT_NEAR(glm::distance(banner.Position(), glm::vec3(6.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(DressingMotionTest, AWrapFrom359To1TurnsTheFollowerAsTwoDegreesWould) {
    engine::SceneObject& target = Scene().CreateObject("Vane");
    target.SetEulerAngles({0.0f, 0.0f, 359.0f});
    engine::SceneObject& banner = Scene().CreateObject("Banner");
    banner.SetEulerAngles({0.0f, 0.0f, 40.0f});
    Bind(target, banner);
    engine.Frame(Step);
    // From 359° to 1° is a turn of +2°, so the follower goes from 40° to 42°.
    target.SetEulerAngles({0.0f, 0.0f, 1.0f});
    engine.Frame(Step);
    ExpectSameTurn(banner.Rotation(), engine::QuatFromEuler({0.0f, 0.0f, 42.0f}));
}

TEST_F(DressingMotionTest, ATargetUnderTheFollowerIsReadAgainAfterTheMoveSoItDoesNotRunAway) {
    engine::SceneObject& banner = Scene().CreateObject("Banner");
    // As a child of the object it drives, the target is carried along by every move of the
    // follower. If its position were noted before that move, the carried unit would count as new
    // movement in each frame, and x would reach 3 after the two extra frames instead of staying at
    // 1.
    engine::SceneObject& target = Scene().CreateObject("Tassel", &banner);
    target.SetLocalPosition({0.0f, 1.0f, 0.0f});
    Bind(target, banner);
    engine.Frame(Step);
    target.SetLocalPosition({1.0f, 1.0f, 0.0f});
    engine.Frame(Step);
    EXPECT_NEAR(banner.Position().x, 1.0f, 1e-5f);
    engine.Frame(Step);
    engine.Frame(Step);
    EXPECT_NEAR(banner.Position().x, 1.0f, 1e-5f);
}

TEST_F(DressingMotionTest, AFollowerWhoseTargetOrSelfIsDestroyedStopsQuietly) {
    engine::SceneObject& target = Scene().CreateObject("Mast");
    engine::SceneObject& banner = Scene().CreateObject("Banner");
    engine::SceneObject& other = Scene().CreateObject("Other");
    Bind(target, banner);
    Bind(other, Scene().CreateObject("Doomed"));
    engine.Frame(Step);
    // The move and the destruction fall between the same two frames, so this last move must not
    // reach the banner, which stays at the origin. The second binder is the reverse case: its
    // target lives and moves, but its follower is gone.
    target.SetPosition({1.0f, 0.0f, 0.0f});
    Scene().DestroyImmediate(target);
    Scene().DestroyImmediate(*Scene().FindOrNull("Doomed"));
    other.SetPosition({3.0f, 0.0f, 0.0f});
    engine.Frame(Step);
    engine.Frame(Step);
    EXPECT_EQ(banner.Position(), glm::vec3(0.0f));
}

TEST_F(DressingMotionTest, TheSpinnerTurnsAboutItsOwnAxes) {
    engine::SceneObject& hub = Scene().CreateObject("Hub");
    hub.SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine::SceneObject& sails = Scene().CreateObject("Sails", &hub);
    // The tilt sets the sails' own z axis apart from the hub's; without it, turning about either
    // would look the same.
    sails.SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    auto& spin = sails.AddComponent<Rotate>();
    spin.speed = 2.0f;
    spin.eulerAngles = {0.0f, 0.0f, 45.0f};
    engine.Frame(Step);
    engine.Frame(Step);
    // Two frames of 0.25 s at 2 x 45° a second: 45° about the sails' own z axis.
    const glm::quat ownAxis = engine::QuatFromEuler({30.0f, 0.0f, 0.0f}) *
                              glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    ExpectSameTurn(sails.LocalRotation(), ownAxis);
    // The same factors in the other order turn about the parent's z axis. For 30° and 45° the dot
    // product is about 0.98, so the limit of 0.999 tells the two apart.
    EXPECT_LT(std::abs(glm::dot(sails.LocalRotation(),
                                glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 0.0f, 1.0f)) *
                                    engine::QuatFromEuler({30.0f, 0.0f, 0.0f}))),
              0.999f);
}

struct StillCase {
    const char* name;
    float speed;
    glm::vec3 eulerAngles;
};

class StillSpinnerTest : public DressingMotionTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StillSpinnerTest, DoesNotMove) {
    engine::SceneObject& object = Scene().CreateObject("Flag");
    // A start pose other than zero shows that the component leaves the existing rotation alone and
    // does not write one of its own.
    object.SetEulerAngles({10.0f, 20.0f, 30.0f});
    const glm::quat before = object.Rotation();
    auto& spin = object.AddComponent<Rotate>();
    spin.speed = GetParam().speed;
    spin.eulerAngles = GetParam().eulerAngles;
    engine.RunFrames(8, Step);
    ExpectSameTurn(object.Rotation(), before);
}

// Speed and angles are multiplied, so a zero in either is enough to stand still, whatever the
// other holds.
INSTANTIATE_TEST_SUITE_P(Dressing, StillSpinnerTest,
                         ::testing::Values(StillCase{"SpeedZero", 0.0f, {0.0f, 90.0f, 0.0f}},
                                           StillCase{"NoAngles", 3.0f, {0.0f, 0.0f, 0.0f}}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
