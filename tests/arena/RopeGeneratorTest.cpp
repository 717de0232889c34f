/*
 * Checks how a rope is built out of template links: how many there are, where they stand and how
 * they are joined. LinkCount is tested alone as plain arithmetic. The fixture then registers a
 * "Link" template with a body and a hinge, Make sets up a generator without running a frame, and
 * the first frame builds the chain. The tests read the links back as children of generatorObject,
 * which is null until Make has run.
 */
#include "arena/RopeGenerator.h"

#include "engine/core/Engine.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

struct CountCase {
    std::int32_t length;
    float partDistance;
    int links;
};

class RopeLinkCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(RopeLinkCountTest, IsTheQuotientInSinglePrecisionTruncated) {
    const CountCase& c = GetParam();
    EXPECT_EQ(RopeGenerator::LinkCount(c.length, c.partDistance), c.links)
        << c.length << " / " << c.partDistance;
}

// Truncated means that 2 / 0.21 = 9.52 gives 9 and 1000 / 0.21 = 4761.9 gives 4761. Two negative
// arguments have a positive quotient, 9.52 for -2 and -0.21, yet must still give 0. 1000 / 1e-30
// is about 1e33, far beyond what a 32-bit int can hold, so the limit has to apply before the
// conversion.
INSTANTIATE_TEST_SUITE_P(
    Rope, RopeLinkCountTest,
    ::testing::Values(CountCase{2, 0.21f, 9}, CountCase{1, 0.21f, 4}, CountCase{1, 1.0f, 1},
                      // 1 / 0.1f is 9.99999985 in double precision, exactly 10 in single.
                      CountCase{1, 0.1f, 10}, CountCase{1000, 0.21f, 4761},
                      // Nothing to build: below one link, no spacing, a spacing or a length below 0.
                      CountCase{0, 0.21f, 0}, CountCase{1, 1.5f, 0}, CountCase{1, 0.0f, 0},
                      CountCase{1, -0.21f, 0}, CountCase{-2, 0.21f, 0}, CountCase{-2, -0.21f, 0},
                      // A spacing near zero asks for more links than any rope needs.
                      CountCase{1, 1e-9f, 0}, CountCase{1000, 1e-30f, 0}));

// A generator on its own object at (2, 1, -3), turned, so "aligned with the world" shows.
class RopeGeneratorTest : public ::testing::Test {
protected:
    static engine::EngineConfig Quiet() {
        engine::EngineConfig config;
        config.echoLog = false;
        return config;
    }

    RopeGeneratorTest() {
        engine.GetTemplates().Register("Link", [](engine::Scene& scene) -> engine::SceneObject& {
            engine::SceneObject& link = scene.CreateObject("Link");
            // A kinematic body isn't moved by gravity or by its hinge, so positions can still be
            // compared with the computed ones after a frame.
            link.AddComponent<engine::RigidBody>().SetKinematic(true);
            link.AddComponent<engine::HingeJoint>();
            return link;
        });
    }

    RopeGenerator& Make(std::int32_t length, float partDistance, int existingChildren = 0) {
        engine::Scene& scene = engine.ActiveScene();
        // Stays open until Make returns, so the template, length and spacing are in place before
        // it closes.
        engine::Scene::Assembly assembly(scene);
        generatorObject = &scene.CreateObject("Rope");
        generatorObject->SetPosition({2.0f, 1.0f, -3.0f});
        generatorObject->SetEulerAngles({0.0f, 40.0f, 20.0f});
        for (int i = 0; i < existingChildren; ++i) {
            scene.CreateObject("Knot" + std::to_string(i), generatorObject);
        }
        auto& generator = generatorObject->AddComponent<RopeGenerator>();
        generator._ropeTemplate = engine.GetTemplates().FindOrNull("Link");
        generator._length = length;
        generator._partDistance = partDistance;
        return generator;
    }

    const engine::SceneObject& Link(std::size_t childIndex) const {
        return *generatorObject->Children().at(childIndex);
    }
    static const engine::RigidBody* Body(const engine::SceneObject& link) {
        return link.GetComponent<engine::RigidBody>();
    }
    static const engine::HingeJoint* Hinge(const engine::SceneObject& link) {
        return link.GetComponent<engine::HingeJoint>();
    }

    engine::Engine engine{Quiet()};
    engine::SceneObject* generatorObject = nullptr;
};

TEST_F(RopeGeneratorTest, BuildsBeforeItsFirstFrameARisingChainHingedDownwardsAndFrozenAtTheTop) {
    Make(1, 0.21f);
    EXPECT_TRUE(generatorObject->Children().empty());
    engine.Frame(0.02f);

    ASSERT_EQ(generatorObject->Children().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const engine::SceneObject& link = Link(i);
        EXPECT_EQ(link.Name(), std::to_string(i + 1));
        const glm::vec3 at = link.Position();
        EXPECT_NEAR(at.x, 2.0f, 1e-5f);
        // Link i stands i + 1 spacings above the generator, along the world's y although the
        // generator is turned; the fourth is at 1 + 0.21 * 4 = 1.84.
        EXPECT_NEAR(at.y, 1.0f + 0.21f * static_cast<float>(i + 1), 1e-5f);
        EXPECT_NEAR(at.z, -3.0f, 1e-5f);
        // A quaternion and its negative are the same rotation, so the absolute dot product with
        // the identity is 1 when the link isn't turned.
        EXPECT_NEAR(std::abs(glm::dot(link.Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-5f);
        EXPECT_EQ(Body(link)->Constraints(), i == 3 ? engine::FreezeAll : engine::FreezeNone);
        if (i == 0) {
            EXPECT_EQ(Hinge(link), nullptr);
        } else {
            ASSERT_NE(Hinge(link), nullptr);
            EXPECT_EQ(Hinge(link)->ConnectedBody(), Body(Link(i - 1)));
        }
    }
    // Built once: later frames add nothing.
    engine.Frame(0.02f);
    EXPECT_EQ(generatorObject->Children().size(), 4u);
}

TEST_F(RopeGeneratorTest, ASingleLinkOnlyLosesItsJoint) {
    Make(1, 1.0f);
    engine.Frame(0.02f);
    ASSERT_EQ(generatorObject->Children().size(), 1u);
    EXPECT_EQ(Link(0).Name(), "1");
    EXPECT_EQ(Hinge(Link(0)), nullptr);
    // The only link is also the top one, but it isn't frozen, unlike the top of a longer rope.
    EXPECT_EQ(Body(Link(0))->Constraints(), engine::FreezeNone);
}

// Names carry on from the child count, so with two knots the links are "3" to "6", while heights
// start afresh: the child at index 2 is one spacing up, at 1.21.
TEST_F(RopeGeneratorTest, AGeneratorWithChildrenNamesFromTheNextCountAndHingesToTheLinkBefore) {
    Make(1, 0.21f, 2);
    engine.Frame(0.02f);
    ASSERT_EQ(generatorObject->Children().size(), 6u);
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(Link(i).Name(), std::to_string(i + 1));
        EXPECT_NEAR(Link(i).Position().y, 1.0f + 0.21f * static_cast<float>(i - 1), 1e-5f);
    }
    // The first new link isn't hinged to the knot before it.
    EXPECT_EQ(Hinge(Link(2)), nullptr);
    for (std::size_t i = 3; i < 6; ++i) {
        ASSERT_NE(Hinge(Link(i)), nullptr);
        EXPECT_EQ(Hinge(Link(i))->ConnectedBody(), Body(Link(i - 1)));
    }
    EXPECT_EQ(Body(Link(5))->Constraints(), engine::FreezeAll);
}

TEST_F(RopeGeneratorTest, AnImpossibleRopeBuildsNothingAndSaysSo) {
    Make(2, 0.0f);
    engine.Frame(0.02f);
    EXPECT_TRUE(generatorObject->Children().empty());
    EXPECT_TRUE(engine.GetLog().Contains("makes no rope"));
}

} // namespace
