#include "TestEngine.h"
#include "engine/core/EulerAngles.h"

#include <functional>
#include <gtest/gtest.h>

using engine::QuatFromEuler;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(EulerAngles, AppliesZThenXThenY) {
    // Forward (0,0,1): z leaves it, x by 90 turns it down to (0,-1,0), y then leaves it.
    ExpectNear(QuatFromEuler({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Right (1,0,0): z by 90 makes it up (0,1,0); x by 90 makes up forward (0,0,1); y by 90 makes that right.
    ExpectNear(QuatFromEuler({90, 90, 90}) * glm::vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(QuatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(EulerAngles, ReadBackInZeroTo360) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    const Case cases[] = {
        {{30, 0, 0}, {30, 0, 0}},     {{-30, 0, 0}, {330, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{0, 370, 0}, {0, 10, 0}},  {{-45, 200, -10}, {315, 200, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(engine::EulerFromQuat(QuatFromEuler(c.in)), c.out, 2e-3f);
    }
    // Gimbal lock still gives a rotation equal to the one set.
    const glm::quat locked = QuatFromEuler({90, 40, 10});
    const glm::quat back = QuatFromEuler(engine::EulerFromQuat(locked));
    EXPECT_NEAR(std::abs(glm::dot(locked, back)), 1.0f, 1e-4f);
}

TEST(Transform, WorldFollowsParentPositionRotationAndScale) {
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& parent = scene.CreateObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    engine::SceneObject& child = scene.CreateObject("child", &parent);
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalScale({1, 3, 1});

    // (1,0,0) scaled by 2 and turned 90 about y is (0,0,-2); plus the parent's (10,0,0).
    ExpectNear(child.Position(), {10, 0, -2});
    ExpectNear(child.EulerAngles(), {0, 90, 0});
    ExpectNear(child.LossyScale(), {2, 6, 2});

    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    ExpectNear(child.Position(), {10, 4, 0});
}

TEST(Transform, ReparentingKeepsOrDropsTheWorldPlacement) {
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& a = scene.CreateObject("a");
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalScale({2, 2, 2});
    engine::SceneObject& b = scene.CreateObject("b");
    b.SetLocalPosition({1, 1, 1});

    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 1, 1});
    ExpectNear(b.LossyScale(), {1, 1, 1});
    ExpectNear(b.LocalPosition(), {-2, 0.5f, 0.5f});

    engine::SceneObject& c = scene.CreateObject("c");
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(&a, false);
    ExpectNear(c.Position(), {7, 0, 0});

    // No cycles: a parent cannot become its own child's child.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    ASSERT_EQ(a.Children().size(), 2u);
    EXPECT_EQ(a.Children()[0], &b);
    EXPECT_EQ(a.Children()[1], &c);
}

// World placements are kept between changes: any change above an object, made after its world
// placement was read, must show in the next read.
TEST(Transform, AKeptWorldPlacementFollowsEveryChangeAbove) {
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& top = scene.CreateObject("top");
    engine::SceneObject& middle = scene.CreateObject("middle", &top);
    engine::SceneObject& leaf = scene.CreateObject("leaf", &middle);
    engine::SceneObject& elsewhere = scene.CreateObject("elsewhere");
    elsewhere.SetLocalPosition({0, 0, 9});
    leaf.SetLocalPosition({1, 0, 0});
    const std::vector<std::function<void()>> changes = {
        [&] { top.SetLocalPosition({3, 0, 0}); },
        [&] { middle.SetLocalEulerAngles({0, 90, 0}); },
        [&] { top.SetLocalScale({2, 1, 1}); },
        [&] { middle.SetLocalRotation(QuatFromEuler({30, 0, 0})); },
        [&] { middle.SetPosition({0, 5, 0}); },
        [&] { top.SetRotation(QuatFromEuler({0, 0, 45})); },
        [&] { middle.SetParent(&elsewhere, false); },
        [&] { middle.SetParent(nullptr, false); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        (void)leaf.Position(); // read, so the placement is kept
        changes[i]();
        // The product of the local matrices from the root down, computed afresh.
        glm::mat4 expected(1.0f);
        std::vector<const engine::SceneObject*> chain;
        for (const engine::SceneObject* o = &leaf; o != nullptr; o = o->Parent()) {
            chain.insert(chain.begin(), o);
        }
        for (const engine::SceneObject* o : chain) {
            expected = expected * o->LocalMatrix();
        }
        ExpectNear(leaf.Position(), glm::vec3(expected[3]));
        const glm::mat4 kept = leaf.LocalToWorld();
        for (int column = 0; column < 4; ++column) {
            ExpectNear(glm::vec3(kept[column]), glm::vec3(expected[column]));
        }
    }
}
