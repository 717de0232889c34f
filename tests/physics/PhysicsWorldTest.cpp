/*
 * Exercises the physics world through scene objects: bodies, joints, colliders and explosions are
 * set up in code, frames are run, and the resulting poses, velocities and counts are checked
 * against worked-out values. The simulation advances in fixed steps while objects show a pose one
 * step behind it, so expected positions allow for that lag. Many checks of free fall either
 * compare with the exact stepped drop or ask only for the drop of a shorter time, which leaves
 * room for the lag. Parameterised suites run one test body over a table of cases for frozen axes,
 * frame rates, scaled shapes and degenerate hulls.
 */
#include "PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <ostream>
#include <vector>

using engine::RigidBody;
using engine::SceneObject;

namespace {

// The continuous drop from rest. The tests use it as a lower bound with some time held back: after
// running 0.5 seconds they ask for more than Fall(0.4f), about 0.78, where the full half second
// would give about 1.23.
float Fall(float seconds) {
    return 0.5f * 9.81f * seconds * seconds;
}

// The drop after a number of fixed steps from rest, as the stepping integrates it.
float SteppedFall(int steps) {
    // Speed is raised before position in each step, so step k moves the body by 9.81 * h * h * k,
    // and the sum of 1 to n is n(n + 1) / 2. For 59 steps of a sixtieth that is about 4.82,
    // against 4.74 from the continuous formula, a gap far wider than the 1e-3 tolerance of the
    // tests that use it.
    constexpr float h = engine::PhysicsWorld::FixedStepSeconds;
    return 9.81f * h * h * static_cast<float>(steps * (steps + 1)) / 2.0f;
}

} // namespace

// --- Kinematic against dynamic ---------------------------------------------------------------

TEST_F(PhysicsFixture, KinematicBodyStaysWhereItsObjectIsWhileADynamicOneFalls) {
    RigidBody& held = Ball("Held", {0.0f, 5.0f, 0.0f}, true);
    RigidBody& free = Ball("Free", {3.0f, 5.0f, 0.0f});
    Run(1.0f);
    EXPECT_FLOAT_EQ(held.Object().Position().y, 5.0f);
    // Drawn one step behind the simulation clock.
    EXPECT_NEAR(free.Object().Position().y, 5.0f - SteppedFall(59), 1e-3f);
    EXPECT_LT(free.Velocity().y, -9.0f);
}

TEST_F(PhysicsFixture, KinematicBodyMovedByCodePushesADynamicOne) {
    Floor();
    RigidBody& pusher = Box("Pusher", {-2.0f, 0.5f, 0.0f}, glm::vec3(1.0f), true);
    RigidBody& crate = Box("Crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
    crate.SetMass(0.5f);
    for (int frame = 1; frame <= 90; ++frame) {
        // The position is worked out from the frame number instead of being added up, so rounding
        // does not build up: 90 frames at 2 units a second make 3 units, from -2 to 1.
        pusher.Object().SetPosition({-2.0f + 2.0f * static_cast<float>(frame) * Frame, 0.5f, 0.0f});
        engine.Frame(Frame);
    }
    // The pusher is exactly where code put it, and the crate has been shoved ahead of it.
    EXPECT_FLOAT_EQ(pusher.Object().Position().x, 1.0f);
    // The pusher's leading face ends at 1.5 and the crate is half a unit deep on its near side, so
    // full contact puts the crate at 2.0. The limit of 1.9 leaves room for lag and slight overlap.
    EXPECT_GT(crate.Object().Position().x, 1.9f);
}

// Bodies at rest sleep, and a still kinematic body with them; moving it must wake what rests on it.
TEST_F(PhysicsFixture, AShelfThatMovesAfterStandingStillWakesTheBallAsleepOnIt) {
    // The shelf's top is at 1.0 + 0.1 = 1.1, so a ball of radius 0.5 rests on it with its centre
    // at 1.6, where it is placed.
    RigidBody& shelf = Box("Shelf", {0.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, true);
    RigidBody& ball = Ball("Ball", {0.0f, 1.6f, 0.0f});
    Run(3.0f);
    const float resting = ball.Object().Position().y;
    EXPECT_NEAR(resting, 1.6f, 0.02f);
    // Tilted steeply and lowered: the ball rolls off and falls.
    for (int frame = 1; frame <= 30; ++frame) {
        // Over the thirty frames the shelf sinks by 0.6 and tilts by 30 degrees, one degree a
        // frame.
        shelf.Object().SetPosition({0.0f, 1.0f - 0.02f * static_cast<float>(frame), 0.0f});
        shelf.Object().SetEulerAngles({0.0f, 0.0f, static_cast<float>(frame)});
        engine.Frame(Frame);
    }
    Run(0.5f);
    EXPECT_LT(ball.Object().Position().y, resting - 1.0f);
}

// Scenery is woken when something on it leaves or when it moves; once still again it must sleep,
// or whatever rests on it is simulated for good.
TEST_F(PhysicsFixture, BodiesOnSceneryThatWasWokenOrMovedFallAsleepAgain) {
    Floor();
    Ball("Stays", {0.0f, 0.5f, 0.0f});
    RigidBody& leaves = Ball("Leaves", {3.0f, 0.5f, 0.0f});
    RigidBody& shelf = Box("Shelf", {-4.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, true);
    Ball("OnShelf", {-4.0f, 1.6f, 0.0f});
    Run(3.0f);
    // The rest of the test means nothing unless everything is asleep first, hence the assertion.
    ASSERT_EQ(world.AwakeBodyCount(), 0);

    // Both causes of waking are set off together: a ball leaves the floor, and the shelf rises by
    // 0.1 over ten frames beneath the other ball.
    Scene().Destroy(leaves.Object());
    for (int frame = 1; frame <= 10; ++frame) {
        shelf.Object().SetPosition({-4.0f, 1.0f + 0.01f * static_cast<float>(frame), 0.0f});
        engine.Frame(Frame);
    }
    EXPECT_EQ(world.AwakeBodyCount(), 2);
    Run(3.0f);
    EXPECT_EQ(world.AwakeBodyCount(), 0);
}

TEST_F(PhysicsFixture, SwitchingKinematicAtRunTimeHandsTheBodyToPhysicsAndBack) {
    RigidBody& body = Ball("Body", {0.0f, 5.0f, 0.0f}, true);
    Run(0.5f);
    EXPECT_FLOAT_EQ(body.Object().Position().y, 5.0f);

    body.SetKinematic(false);
    Run(0.5f);
    const float fallen = body.Object().Position().y;
    EXPECT_LT(fallen, 5.0f - Fall(0.4f));

    body.SetKinematic(true);
    Run(0.5f);
    // The body must stay where it was last shown. At about 4.9 units a second the simulated pose
    // is some 0.08 further down, so jumping to it on the switch would break the 1e-4 tolerance.
    EXPECT_NEAR(body.Object().Position().y, fallen, 1e-4f);
}

// --- Freezing per axis ------------------------------------------------------------------------

struct FreezeCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // characters that a test name allows.
    const char* name;
    // Freeze flags joined with a bitwise or.
    unsigned constraints;
    glm::vec3 force;
    glm::vec3 torque;
    bool gravity;
    // For each axis, whether the body must have moved clearly (true) or must have stayed put
    // (false). There is no middle ground, so a case has to push hard enough on every axis marked
    // true.
    glm::bvec3 positionMoves;
    // The same for turning, one flag for each axis of rotation.
    glm::bvec3 turnsAbout;
};

class FreezeTest : public PhysicsFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesDoNotMoveAndFreeOnesDo) {
    const FreezeCase& c = GetParam();
    RigidBody& body = Box("Body", {1.0f, 2.0f, 3.0f}, glm::vec3(1.0f));
    body.SetConstraints(c.constraints);
    body.SetUseGravity(c.gravity);
    for (int frame = 0; frame < 30; ++frame) {
        // Force and torque are added anew before every frame, which makes a steady push for half a
        // second. Without drag, a force of 5 on a unit mass travels about 0.6 in that time, well
        // past the 0.05 asked for.
        body.AddForce(c.force);
        body.AddTorque(c.torque);
        engine.Frame(Frame);
    }
    const glm::vec3 moved = body.Object().Position() - glm::vec3(1.0f, 2.0f, 3.0f);
    for (int axis = 0; axis < 3; ++axis) {
        if (c.positionMoves[axis]) {
            EXPECT_GT(std::abs(moved[axis]), 0.05f) << "axis " << axis;
        } else {
            EXPECT_NEAR(moved[axis], 0.0f, 1e-5f) << "axis " << axis;
        }
    }
    const glm::quat rotation = body.Object().Rotation();
    // The vector part of a unit quaternion is the turning axis times the sine of half the angle.
    // The box starts unrotated, so a component near zero means no turn about that axis, and 0.01
    // on a single axis is a little over one degree.
    const glm::vec3 about(rotation.x, rotation.y, rotation.z);
    for (int axis = 0; axis < 3; ++axis) {
        if (c.turnsAbout[axis]) {
            EXPECT_GT(std::abs(about[axis]), 0.01f) << "axis " << axis;
        } else {
            EXPECT_NEAR(about[axis], 0.0f, 1e-5f) << "axis " << axis;
        }
    }
}

// Frozen axes are loaded by a force, a torque or gravity, so that standing still proves the
// freeze. HeightFrozenAgainstGravity, for example, has no force along y but leaves gravity on,
// while OnlyHeightFree turns gravity off and pushes along all three axes.
INSTANTIATE_TEST_SUITE_P(Axes, FreezeTest,
                         ::testing::Values(FreezeCase{"NothingFrozen",
                                                      engine::FreezeNone,
                                                      {5, 5, 5},
                                                      {0, 0, 4},
                                                      false,
                                                      {true, true, true},
                                                      {false, false, true}},
                                           FreezeCase{"HeightFrozenAgainstGravity",
                                                      engine::FreezePositionY,
                                                      {5, 0, 5},
                                                      {},
                                                      true,
                                                      {true, false, true},
                                                      {false, false, false}},
                                           FreezeCase{"OnlyHeightFree",
                                                      engine::FreezePositionX | engine::FreezePositionZ,
                                                      {5, 5, 5},
                                                      {},
                                                      false,
                                                      {false, true, false},
                                                      {false, false, false}},
                                           FreezeCase{"AllPositionFrozenStillTurns",
                                                      engine::FreezePosition,
                                                      {5, 5, 5},
                                                      {3, 0, 0},
                                                      true,
                                                      {false, false, false},
                                                      {true, false, false}},
                                           FreezeCase{"TurnsOnlyAboutZ",
                                                      engine::FreezeRotationX | engine::FreezeRotationY,
                                                      {},
                                                      {3, 3, 3},
                                                      false,
                                                      {false, false, false},
                                                      {false, false, true}},
                                           FreezeCase{"AllRotationFrozenStillMoves",
                                                      engine::FreezeRotation,
                                                      {5, 0, 0},
                                                      {3, 3, 3},
                                                      false,
                                                      {true, false, false},
                                                      {false, false, false}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhysicsFixture, ForceAtAnOffCentrePointPushesAndTurns) {
    RigidBody& body = Box("Body", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    body.SetUseGravity(false);
    // The lever arm (0.5, 0, 0) crossed with the force (0, 0, 30) gives a torque of -15 about y.
    // For a unit cube of unit mass, whose inertia is 1/6, one step of a sixtieth yields -1.5
    // radians a second, and the speed along z is 30 / 60 = 0.5.
    body.AddForceAtPosition({0.0f, 0.0f, 30.0f}, {0.5f, 0.0f, 0.0f});
    engine.Frame(Frame);
    EXPECT_GT(body.Velocity().z, 0.4f);
    // Pushing the +x side towards +z turns the box about -y.
    EXPECT_LT(body.AngularVelocity().y, -1.0f);
    EXPECT_NEAR(body.AngularVelocity().x, 0.0f, 1e-4f);
}

// --- Joints -----------------------------------------------------------------------------------

TEST_F(PhysicsFixture, FixedJointCarriesABodyAndLetsGoWhenTheJointAloneIsRemoved) {
    RigidBody& carrier = Box("Carrier", {0.0f, 3.0f, 0.0f}, glm::vec3(0.5f), true);
    RigidBody& payload = Ball("Payload", {1.0f, 3.0f, 0.0f}, false, 0.3f);
    // The joint sits on the kinematic carrier and names the payload as its connected body; the
    // next test has it the other way round, on the falling body.
    auto& joint = carrier.Object().AddComponent<engine::FixedJoint>();
    joint.SetConnectedBody(&payload);
    engine::WeakRef<engine::FixedJoint> jointRef(joint);

    constexpr float Speed = 2.0f;
    int frame = 0;
    auto carry = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The counter lives outside the lambda, so a second call carries on along the same
            // track: frame 61 follows frame 60, and the carrier does not jump back to its start.
            ++frame;
            carrier.Object().SetPosition({Speed * static_cast<float>(frame) * Frame, 3.0f, 0.0f});
            engine.Frame(Frame);
        }
    };
    carry(60);
    const glm::vec3 offset = payload.Object().Position() - carrier.Object().Position();
    // One step of interpolation lag behind the carrier, no sag under gravity.
    EXPECT_NEAR(offset.x, 1.0f - Speed * Frame, 0.02f);
    EXPECT_NEAR(offset.y, 0.0f, 0.02f);
    EXPECT_NEAR(payload.Velocity().x, Speed, 0.05f);

    carrier.Object().RemoveComponent(joint);
    EXPECT_FALSE(jointRef);
    EXPECT_TRUE(carrier.Object().IsAlive());
    // No frame has run since the removal, so the joint must leave the simulation within the call
    // itself.
    EXPECT_EQ(world.SimulatedJointCount(), 0);
    const float heightAtRelease = payload.Object().Position().y;
    carry(30);
    EXPECT_LT(payload.Object().Position().y, heightAtRelease - Fall(0.4f));
    // Thrown with the carrier's speed, which it keeps.
    EXPECT_NEAR(payload.Velocity().x, Speed, 0.05f);
}

TEST_F(PhysicsFixture, JointWhoseConnectedBodyIsDestroyedHoldsNothing) {
    RigidBody& hook = Box("Hook", {0.0f, 3.0f, 0.0f}, glm::vec3(0.5f), true);
    RigidBody& payload = Ball("Payload", {0.0f, 2.0f, 0.0f}, false, 0.3f);
    payload.Object().AddComponent<engine::FixedJoint>().SetConnectedBody(&hook);
    Run(0.5f);
    EXPECT_NEAR(payload.Object().Position().y, 2.0f, 0.02f);

    // This time the joint outlives the body it is connected to, and has to stop holding although
    // it is still attached to the payload.
    Scene().DestroyImmediate(hook.Object());
    Run(0.5f);
    // Neither still hanging from the hook nor pinned where the hook was.
    EXPECT_LT(payload.Object().Position().y, 2.0f - Fall(0.4f));
}

TEST_F(PhysicsFixture, HingeChainHangsStraightDownFromItsFrozenTop) {
    constexpr int Links = 6;
    constexpr float Spacing = 0.3f;
    const glm::vec3 top(0.0f, 5.0f, 0.0f);
    std::vector<RigidBody*> links;
    // Laid out sideways, so gravity has to swing the chain down about the hinges.
    for (int i = 0; i < Links; ++i) {
        // Links 0.2 long at a spacing of 0.3 leave a gap of 0.1, so neighbours do not start out
        // overlapping.
        RigidBody& link =
            Box("Link", top + glm::vec3(Spacing * static_cast<float>(i), 0.0f, 0.0f), {0.2f, 0.1f, 0.1f});
        // Drag takes the energy out of the swing; without it the chain could still be swaying when
        // its final pose is checked.
        link.SetDrag(0.6f);
        links.push_back(&link);
    }
    links.front()->SetConstraints(engine::FreezeAll);
    // Each link is hinged to the next one, so the last link carries no hinge of its own. The
    // hinges turn about z, which keeps the whole swing in the xy plane and allows the tight limit
    // on z at the end.
    for (int i = 0; i + 1 < Links; ++i) {
        auto& hinge = links[static_cast<std::size_t>(i)]->Object().AddComponent<engine::HingeJoint>();
        hinge.SetAxis({0.0f, 0.0f, 1.0f});
        hinge.SetConnectedBody(links[static_cast<std::size_t>(i + 1)]);
    }
    Run(0.3f);
    // Early on the free end has dropped but the chain is not yet hanging.
    EXPECT_LT(links.back()->Object().Position().y, top.y - 0.1f);
    // The free end starts at x = 1.5, so being still beyond 0.3 shows that it is swinging down and
    // was not snapped into place.
    EXPECT_GT(links.back()->Object().Position().x, 0.3f);

    Run(10.0f);
    // The top link is a dynamic body with everything frozen, and it must not drift at all under
    // the weight of the chain, so the comparison is exact.
    EXPECT_EQ(links.front()->Object().Position(), top);
    for (int i = 1; i < Links; ++i) {
        const glm::vec3 p = links[static_cast<std::size_t>(i)]->Object().Position();
        EXPECT_NEAR(p.x, top.x, 0.03f) << "link " << i;
        // The chain must not stretch either: link 5 belongs at 5 - 5 * 0.3 = 3.5.
        EXPECT_NEAR(p.y, top.y - Spacing * static_cast<float>(i), 0.03f) << "link " << i;
        EXPECT_NEAR(p.z, top.z, 1e-3f) << "link " << i;
    }
}

// --- Explosions -------------------------------------------------------------------------------

TEST_F(PhysicsFixture, ExplosionPushFallsOffWithDistanceAndSparesKinematicBodies) {
    struct Target {
        RigidBody* body;
        glm::vec3 start;
    };
    auto place = [&](glm::vec3 position, bool kinematic) {
        RigidBody& body = Ball("Shard", position, kinematic, 0.2f);
        // With gravity off, whatever velocity shows up later comes from the explosion alone.
        body.SetUseGravity(false);
        return Target{&body, position};
    };
    const Target near = place({2.0f, 0.0f, 0.0f}, false);
    const Target far = place({0.0f, 0.0f, 4.0f}, false);
    const Target outside = place({6.0f, 0.0f, 0.0f}, false);
    // As close to the centre as the near body, so only being kinematic can explain that it does
    // not move.
    const Target held = place({-2.0f, 0.0f, 0.0f}, true);
    engine.Frame(Frame);

    constexpr float Strength = 100.0f;
    constexpr float Radius = 5.0f;
    for (const Target& t : {near, far, outside, held}) {
        t.body->AddExplosionForce(Strength, glm::vec3(0.0f), Radius);
    }
    engine.Frame(Frame);

    // One step of force on a unit mass: v = strength * (1 - d / radius) * step, away from the centre.
    EXPECT_NEAR(near.body->Velocity().x, Strength * (1.0f - 2.0f / Radius) * Frame, 1e-3f);
    EXPECT_NEAR(far.body->Velocity().z, Strength * (1.0f - 4.0f / Radius) * Frame, 1e-3f);
    EXPECT_EQ(outside.body->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(held.body->Velocity(), glm::vec3(0.0f));

    Run(1.0f);
    EXPECT_EQ(held.body->Object().Position(), held.start);
    EXPECT_EQ(outside.body->Object().Position(), outside.start);
    EXPECT_GT(near.body->Object().Position().x - near.start.x, far.body->Object().Position().z - far.start.z);
}

TEST_F(PhysicsFixture, ExplosionUpwardModifierLiftsThePush) {
    RigidBody& body = Ball("Shard", {0.0f, 0.0f, 2.0f}, false, 0.2f);
    body.SetUseGravity(false);
    engine.Frame(Frame);
    body.AddExplosionForce(100.0f, glm::vec3(0.0f), 5.0f, 1.0f);
    engine.Frame(Frame);
    // The body is level with the centre, so a plain push would have no upward part; any speed
    // along y comes from the modifier passed as the last argument.
    EXPECT_GT(body.Velocity().y, 0.1f);
    EXPECT_GT(body.Velocity().z, 0.1f);
}

// --- Activity and destruction -----------------------------------------------------------------

TEST_F(PhysicsFixture, BodiesOfInactiveObjectsHoldStillUntilTheirObjectIsActive) {
    SceneObject& group = Scene().CreateObject("Group");
    SceneObject& object = Scene().CreateObject("Ball", &group);
    object.SetPosition({0.0f, 5.0f, 0.0f});
    // Switched off before the collider and the body are added, so this also covers a body created
    // on an object that is already inactive.
    object.SetActive(false);
    object.AddComponent<engine::SphereCollider>();
    RigidBody& body = object.AddComponent<RigidBody>();
    Run(1.0f);
    EXPECT_EQ(object.Position().y, 5.0f);
    EXPECT_EQ(world.SimulatedBodyCount(), 0);

    object.SetActive(true);
    Run(0.5f);
    const float fallen = object.Position().y;
    EXPECT_LT(fallen, 5.0f - Fall(0.4f));

    // Held still under an inactive parent, and falling on from there once it is back.
    group.SetActive(false);
    Run(0.5f);
    EXPECT_EQ(object.Position().y, fallen);
    // The speed reads as zero while the body is held, yet it is not lost, as the last check shows.
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    group.SetActive(true);
    Run(0.2f);
    // From rest, 0.2 seconds would give a drop of only about 0.2. Passing 0.5 takes the speed of
    // nearly 5 units a second that the body had before it was held.
    EXPECT_LT(object.Position().y, fallen - 0.5f);
}

TEST_F(PhysicsFixture, DestroyedObjectLeavesTheWorldAtOnce) {
    RigidBody& shelf = Box("Shelf", {0.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, true);
    RigidBody& ball = Ball("Ball", {0.0f, 1.6f, 0.0f});
    Run(1.0f);
    const float resting = ball.Object().Position().y;
    EXPECT_NEAR(resting, 1.6f, 0.02f);
    EXPECT_EQ(world.SimulatedBodyCount(), 2);

    Scene().DestroyImmediate(shelf.Object());
    // Counted before another frame runs, so the body has to be gone as soon as the call returns.
    EXPECT_EQ(world.SimulatedBodyCount(), 1);
    Run(0.5f);
    EXPECT_LT(ball.Object().Position().y, resting - Fall(0.4f));
}

// --- Fixed step and interpolation -------------------------------------------------------------

class FrameRateTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(FrameRateTest, FallIsTheSameAtAnyFrameRate) {
    RigidBody& body = Ball("Ball", {0.0f, 10.0f, 0.0f});
    Run(1.0f, GetParam());
    // Adding up rounded frame times can leave the clock just short of or just past a step, hence
    // the tolerance of one. The shown position hardly notices, because interpolation runs smoothly
    // across the step boundary.
    EXPECT_NEAR(static_cast<float>(world.StepCount()), 60.0f, 1.0f);
    // The same moment of the same simulation, one step behind the clock, whatever the frames.
    EXPECT_NEAR(body.Object().Position().y, 10.0f - SteppedFall(59), 1e-3f);
}

// These range from four frames for each step, through a rate that does not divide evenly (0.04 is
// 2.4 steps), to six steps in a single frame.
INSTANTIATE_TEST_SUITE_P(Frames, FrameRateTest, ::testing::Values(1.0f / 240.0f, 1.0f / 60.0f, 0.04f, 0.1f));

TEST_F(PhysicsFixture, FramesBetweenStepsShowInterpolatedPoses) {
    RigidBody& body = Ball("Ball", {0.0f, 10.0f, 0.0f});
    // Gets the ball falling first, so that each later frame has a visible drop to show. At four
    // frames a step, a pose that changed only with the steps would repeat and fail the strict
    // comparison below.
    Run(0.1f, 1.0f / 240.0f);
    float last = body.Object().Position().y;
    for (int frame = 0; frame < 40; ++frame) {
        engine.Frame(1.0f / 240.0f);
        const float now = body.Object().Position().y;
        EXPECT_LT(now, last) << "frame " << frame;
        last = now;
    }
}

TEST_F(PhysicsFixture, ObjectMovedByCodeTakesItsDynamicBodyAlong) {
    RigidBody& body = Ball("Ball", {0.0f, 10.0f, 0.0f});
    Run(0.5f);
    body.Object().SetPosition({4.0f, 20.0f, 0.0f});
    engine.Frame(Frame);
    EXPECT_NEAR(body.Object().Position().x, 4.0f, 1e-4f);
    // The ball keeps falling during the frame. At about 4.9 units a second it drops some 0.08 in a
    // step, which the tolerance of 0.2 covers.
    EXPECT_NEAR(body.Object().Position().y, 20.0f, 0.2f);
}

// A body at rest is written to its object once and then left, and its pose is read back only
// when its object changed: a move by code, of the object or of a parent, must still be seen
// however long the body has rested.
TEST_F(PhysicsFixture, ABodyAtRestFollowsItsObjectOrItsParentMovedByCode) {
    struct Case {
        const char* name;
        bool moveParent;
    };
    for (const Case c : {Case{"object", false}, Case{"parent", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = Scene().CreateObject("Holder");
        Floor();
        RigidBody& ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
        // The holder is at the origin, so moving it later by (4, 3, 0) shifts the ball by exactly
        // as much as the direct move does, and both cases share the same checks.
        ball.Object().SetParent(&holder, true);
        Run(3.0f);
        ASSERT_EQ(world.AwakeBodyCount(), 0);
        const glm::vec3 rested = ball.Object().Position();
        Run(0.5f);
        EXPECT_EQ(ball.Object().Position(), rested) << "asleep, it stays exactly where it was";
        if (c.moveParent) {
            holder.SetPosition({4.0f, 3.0f, 0.0f});
        } else {
            ball.Object().SetPosition(rested + glm::vec3(4.0f, 3.0f, 0.0f));
        }
        engine.Frame(Frame);
        EXPECT_NEAR(ball.Object().Position().x, rested.x + 4.0f, 1e-4f);
        // Raised by 3 and checked for 2.5, as the ball may already have begun to fall within this
        // frame.
        EXPECT_GT(ball.Object().Position().y, rested.y + 2.5f) << "taken up with its object";
        // Falling 3 units takes about 0.8 seconds, which leaves the rest of the run for settling.
        Run(2.0f);
        EXPECT_NEAR(ball.Object().Position().y, rested.y, 0.05f) << "and fallen back to the floor";
        Scene().DestroyImmediate(holder);
    }
}

// --- Colliders and scale ----------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    engine::ColliderShape shape;
    glm::vec3 scale;
    // The height of the object's centre once the scaled shape stands on the floor, whose surface
    // is at zero.
    float restingHeight;
};

class ColliderScaleTest : public PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ColliderScaleTest, ScaledShapeRestsOnTheFloorAtItsScaledHeight) {
    const ShapeCase& c = GetParam();
    Floor();
    SceneObject& object = Scene().CreateObject("Shape");
    object.SetPosition({0.0f, 4.0f, 0.0f});
    // The scale is already set when the collider is added; a change of scale on a live body has
    // its own test at the end.
    object.SetLocalScale(c.scale);
    switch (c.shape) {
    case engine::ColliderShape::Box:
        object.AddComponent<engine::BoxCollider>();
        break;
    case engine::ColliderShape::Sphere:
        object.AddComponent<engine::SphereCollider>();
        break;
    case engine::ColliderShape::Capsule:
        // The height counts the round caps. Stretched to twice its height the capsule is 2 tall
        // and rests at 1.0; widened by 2 its radius becomes 0.5, and it rests at 0.5 like a ball.
        object.AddComponent<engine::CapsuleCollider>().SetHeight(1.0f);
        object.GetComponent<engine::CapsuleCollider>()->SetRadius(0.25f);
        break;
    case engine::ColliderShape::ConvexMesh: {
        // A unit cube as a mesh would list it: corners repeated for every triangle.
        std::vector<glm::vec3> points;
        for (int repeat = 0; repeat < 3; ++repeat) {
            for (int corner = 0; corner < 8; ++corner) {
                // The three lowest bits of the corner number choose the signs of x, y and z:
                // corner 5, binary 101, is (0.5, -0.5, 0.5).
                points.emplace_back((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                    (corner & 4) ? 0.5f : -0.5f);
            }
        }
        object.AddComponent<engine::ConvexMeshCollider>().SetPoints(points);
        break;
    }
    }
    // With rotation frozen the shape cannot topple, so its resting height depends on its scaled
    // extent along y alone.
    object.AddComponent<RigidBody>().SetConstraints(engine::FreezeRotation);
    Run(2.0f);
    EXPECT_NEAR(object.Position().y, c.restingHeight, 0.02f);
}

// A sphere stays a sphere under uneven scale and takes the largest factor: scaled by (2, 1, 1),
// its radius of 0.5 becomes 1.0. A box simply stretches, so one 3 tall rests at 1.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderScaleTest,
    ::testing::Values(
        ShapeCase{"Box", engine::ColliderShape::Box, {1.0f, 3.0f, 1.0f}, 1.5f},
        ShapeCase{"Sphere", engine::ColliderShape::Sphere, {2.0f, 1.0f, 1.0f}, 1.0f},
        ShapeCase{"Capsule", engine::ColliderShape::Capsule, {1.0f, 2.0f, 1.0f}, 1.0f},
        ShapeCase{"CapsuleWidened", engine::ColliderShape::Capsule, {2.0f, 1.0f, 2.0f}, 0.5f},
        ShapeCase{"ConvexMesh", engine::ColliderShape::ConvexMesh, {0.5f, 0.5f, 0.5f}, 0.25f},
        ShapeCase{"ConvexMeshStretched", engine::ColliderShape::ConvexMesh, {1.0f, 2.0f, 1.0f}, 1.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct HullCase {
    const char* name;
    std::vector<glm::vec3> points;
    // Where its lowest point comes to rest, or NaN when nothing should hold it up.
    float restingHeight;
};

// GoogleTest calls this to print the parameter. Without it the struct would be printed as raw
// bytes, which include pointers and so can differ from run to run.
void PrintTo(const HullCase& hull, std::ostream* out) {
    *out << hull.name;
}

class DegenerateHullTest : public PhysicsFixture, public ::testing::WithParamInterface<HullCase> {};

// What a cut can leave behind: no points at all, or points with no volume between them. None
// may crash the world or fill it with non-finite poses.
TEST_P(DegenerateHullTest, FallsWithoutHarm) {
    Floor();
    SceneObject& object = Scene().CreateObject("Hull");
    object.SetPosition({0.0f, 2.0f, 0.0f});
    object.AddComponent<engine::ConvexMeshCollider>().SetPoints(GetParam().points);
    RigidBody& body = object.AddComponent<RigidBody>();
    // Keeps a flat or thin hull from tipping over, which would change the height it rests at.
    body.SetConstraints(engine::FreezeRotation);
    Run(2.0f);
    const glm::vec3 at = object.Position();
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    ASSERT_TRUE(std::isfinite(glm::length(body.Velocity())));
    // NaN is unequal even to itself, so the marker has to be recognised with isnan and not by
    // comparison.
    if (std::isnan(GetParam().restingHeight)) {
        // Two seconds of free fall cover nearly 20 units, so a body that passes through the floor
        // ends far below -5.
        EXPECT_LT(at.y, -5.0f) << "a body with no shape touches nothing";
    } else {
        // The value is compared with the object's own height, not with that of its points: when
        // all points lie at y = -0.1, the object rests at 0.1.
        EXPECT_NEAR(at.y, GetParam().restingHeight, 0.05f);
    }
}

// Serves two purposes in the table below: as the marker for a hull that nothing holds up, and as
// the bad coordinate in the last case.
const float Nan = std::numeric_limits<float>::quiet_NaN();

// In the last case the five finite corners form a pyramid with its base at -0.5. It must rest at
// 0.5, as if the point with the bad coordinate had not been listed.
INSTANTIATE_TEST_SUITE_P(
    Hulls, DegenerateHullTest,
    ::testing::Values(HullCase{"NoPoints", {}, Nan}, HullCase{"OnePoint", {{0.0f, 0.0f, 0.0f}}, 0.0f},
                      HullCase{"OnePointRepeated", std::vector<glm::vec3>(9, {0.2f, -0.1f, 0.0f}), 0.1f},
                      HullCase{
                          "InALine", {{-0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}}, 0.0f},
                      HullCase{"InAPlane",
                               {{-0.5f, 0.0f, -0.5f},
                                {0.5f, 0.0f, -0.5f},
                                {0.5f, 0.0f, 0.5f},
                                {-0.5f, 0.0f, 0.5f},
                                {0.0f, 0.0f, 0.0f}},
                               0.0f},
                      HullCase{"NotANumberAmongCorners",
                               {{-0.5f, -0.5f, -0.5f},
                                {0.5f, -0.5f, -0.5f},
                                {0.5f, -0.5f, 0.5f},
                                {-0.5f, -0.5f, 0.5f},
                                {0.0f, 0.5f, 0.0f},
                                {Nan, 0.0f, 0.0f}},
                               0.5f}),
    [](const auto& hull) { return std::string(hull.param.name); });

TEST_F(PhysicsFixture, ColliderFollowsAScaleChangeAtRunTime) {
    Floor();
    RigidBody& ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
    Run(1.0f);
    EXPECT_NEAR(ball.Object().Position().y, 0.5f, 0.02f);
    // The radius grows from 0.5 to 1.5 while the centre is still at 0.5, so the ball starts deep
    // inside the floor and has to be pushed up to 1.5 within the second.
    ball.Object().SetLocalScale(glm::vec3(3.0f));
    Run(1.0f);
    EXPECT_NEAR(ball.Object().Position().y, 1.5f, 0.02f);
}
