#include "UiFixture.h"

#include <cmath>

namespace {

struct LayoutCase {
    glm::ivec2 window;
    float scale; // the canvas scale the window should give
};

class CanvasLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

} // namespace

// A corner badge, a bar stretched across the bottom and a centred box, at several window sizes.
TEST_P(CanvasLayout, AnchorsFollowTheWindowAndSizesFollowTheScale) {
    const LayoutCase c = GetParam();
    engine::SceneObject& badge = Add("Badge", nullptr, {1, 1}, {1, 1}, {-10, -20}, {100, 50});
    engine::SceneObject& bar = Add("Bar", nullptr, {0, 0}, {0.5f, 0}, {0, 30}, {-40, 80});
    bar.GetComponent<engine::UiRect>()->anchorMax = {1, 0};
    engine::SceneObject& box = Add("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    engine::SceneObject& inner = Add("Inner", &box, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    Resize(c.window.x, c.window.y);

    const float s = c.scale;
    const glm::vec2 w(c.window);
    EXPECT_NEAR(canvas->ScaleFor(c.window), s, 1e-4f);
    // World positions are screen pixels of the pivot.
    EXPECT_NEAR(badge.Position().x, w.x - 10 * s, 1e-3f);
    EXPECT_NEAR(badge.Position().y, w.y - 20 * s, 1e-3f);
    EXPECT_NEAR(bar.Position().x, w.x / 2, 1e-3f);
    EXPECT_NEAR(bar.Position().y, 30 * s, 1e-3f);
    EXPECT_NEAR(bar.GetComponent<engine::UiRect>()->RectSize().x * s, w.x - 40 * s, 1e-2f);
    EXPECT_NEAR(box.Position().x, w.x / 2, 1e-3f);
    EXPECT_NEAR(box.Position().y, w.y / 2, 1e-3f);
    // A child anchored at its parent's bottom-left corner.
    EXPECT_NEAR(inner.Position().x, w.x / 2 - 100 * s + 10 * s, 1e-3f);
    EXPECT_NEAR(inner.Position().y, w.y / 2 - 50 * s + 10 * s, 1e-3f);
    EXPECT_NEAR(box.LossyScale().x, s, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CanvasLayout,
                         ::testing::Values(LayoutCase{{540, 960}, 1.0f}, LayoutCase{{1080, 1920}, 2.0f},
                                           // Narrow, landscape and square windows hold the whole
                                           // reference: the smaller ratio wins.
                                           LayoutCase{{270, 960}, 0.5f}, LayoutCase{{960, 540}, 0.5625f},
                                           LayoutCase{{800, 800}, 800.0f / 960.0f}));

TEST_F(UiFixture, PositionMovedByCodeSurvivesTheNextLayout) {
    engine::SceneObject& strip = Add("Strip", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {750, 100});
    engine.Frame(0.1f);
    strip.SetLocalPosition(strip.LocalPosition() + glm::vec3(-150, 0, 0));
    engine.Frame(0.1f);
    EXPECT_NEAR(strip.GetComponent<engine::UiRect>()->AnchoredPosition().x, -150.0f, 1e-4f);
    Resize(1080, 1920);
    EXPECT_NEAR(strip.Position().x, 540.0f - 300.0f, 1e-3f) << "kept as an offset from the anchor, scaled";
}
