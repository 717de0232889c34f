#include "UiFixture.h"
#include "ui/OrientationLayout.h"

#include <cmath>
#include <functional>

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

// The layout order is kept between frames: each change of the tree between two layouts must
// show in the next one.
TEST_F(UiFixture, LayoutFollowsElementsAddedMovedAndGivenRectsBetweenFrames) {
    auto frame = [this] { engine.Frame(1.0f / 60.0f); };
    engine::SceneObject& box = Add("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    frame();
    engine::SceneObject& inner = Add("Inner", &box, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    frame();
    EXPECT_NEAR(inner.Position().x, 270.0f - 100.0f + 10.0f, 1e-3f);
    EXPECT_NEAR(inner.Position().y, 480.0f - 50.0f + 10.0f, 1e-3f);

    engine::SceneObject& corner = Add("Corner", nullptr, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    inner.SetParent(&corner, false);
    frame();
    EXPECT_NEAR(inner.Position().x, 540.0f - 100.0f + 10.0f, 1e-3f) << "laid out in its new parent";
    EXPECT_NEAR(inner.Position().y, 960.0f - 100.0f + 10.0f, 1e-3f);

    // Under an object without a rect an element lies in an empty rect at the object's origin,
    // until the object is given one.
    engine::SceneObject& plain = Scene().CreateObject("Plain", canvasObject);
    engine::SceneObject& child = Add("Child", &plain, {0, 0}, {0, 0}, {5, 5}, {10, 10});
    frame();
    EXPECT_NEAR(child.Position().x, 5.0f, 1e-3f);
    auto& rect = plain.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
    frame();
    EXPECT_NEAR(child.Position().x, 540.0f - 100.0f + 5.0f, 1e-3f);
    EXPECT_NEAR(child.Position().y, 960.0f - 100.0f + 5.0f, 1e-3f);

    // A rect destroyed leaves its children in an empty rect again.
    plain.RemoveComponent(rect);
    frame();
    EXPECT_NEAR(child.Position().x, 540.0f + 5.0f, 1e-3f) << "at the origin where the rect left it";
}

// An element laid out before a change of one of its settings ends where one made with the
// settings as changed is laid out: a layout may keep nothing the change made stale.
TEST_F(UiFixture, EachSettingChangedAfterALayoutShowsInTheNext) {
    struct Case {
        const char* name;
        std::function<void(engine::UiRect&)> change;
    };
    const Case cases[] = {
        {"anchorMin",
         [](engine::UiRect& r) {
             r.anchorMin = {0.25f, 0.0f};
         }},
        {"anchorMax",
         [](engine::UiRect& r) {
             r.anchorMax = {1.0f, 0.75f};
         }},
        {"pivot",
         [](engine::UiRect& r) {
             r.pivot = {0.0f, 1.0f};
         }},
        {"sizeDelta",
         [](engine::UiRect& r) {
             r.sizeDelta = {30.0f, 70.0f};
         }},
        {"anchored position",
         [](engine::UiRect& r) {
             r.SetAnchoredPosition({-12.0f, 8.0f});
         }},
    };
    engine::SceneObject& parent = Add("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& early = Add("Early", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {4, 4}, {50, 50});
        engine.Frame(1.0f / 60.0f);
        engine::SceneObject& late = Add("Late", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {4, 4}, {50, 50});
        c.change(*early.GetComponent<engine::UiRect>());
        c.change(*late.GetComponent<engine::UiRect>());
        engine.Frame(1.0f / 60.0f);
        const engine::UiRect& a = *early.GetComponent<engine::UiRect>();
        const engine::UiRect& b = *late.GetComponent<engine::UiRect>();
        EXPECT_EQ(early.Position(), late.Position());
        EXPECT_EQ(a.RectMin(), b.RectMin());
        EXPECT_EQ(a.RectSize(), b.RectSize());
        // The parent's own rect changing moves both alike too.
        parent.GetComponent<engine::UiRect>()->sizeDelta += glm::vec2(20.0f, 10.0f);
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(early.Position(), late.Position());
        EXPECT_EQ(a.RectSize(), b.RectSize());
    }
}

// A nine-sliced image keeps its border at its own size whatever the element's size, the rest
// stretching, and its pieces fill the element's rect exactly.
TEST_F(UiFixture, NineSlicedImageKeepsItsCornersAndFillsTheRect) {
    engine::SceneObject& panel = Add("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}, false);
    auto& element = panel.AddComponent<engine::ImageElement>();
    element.image = std::make_shared<engine::Image>(10, 10);
    element.sliceBorder = 4.0f;
    engine.Frame(0.1f);
    const auto& quads = Drawn();
    ASSERT_EQ(quads.size(), 9u);
    float area = 0.0f;
    for (const engine::Quad2D& q : quads) {
        area += q.width * q.height;
        EXPECT_EQ(q.image, element.image);
    }
    EXPECT_NEAR(area, 300.0f * 100.0f, 0.01f);
    // The window is 540 x 960 at scale 1: the panel spans x 120..420, y 430..530 (y down).
    const engine::Quad2D& bottomLeft = quads.front();
    EXPECT_NEAR(bottomLeft.x, 120.0f, 1e-3f);
    EXPECT_NEAR(bottomLeft.y, 526.0f, 1e-3f);
    EXPECT_NEAR(bottomLeft.width, 4.0f, 1e-3f);
    EXPECT_NEAR(bottomLeft.height, 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(bottomLeft.u1, 0.4f);
    EXPECT_FLOAT_EQ(bottomLeft.v0, 0.6f);
    EXPECT_FLOAT_EQ(bottomLeft.v1, 1.0f);
    const engine::Quad2D& middle = quads[4];
    EXPECT_NEAR(middle.width, 292.0f, 1e-3f);
    EXPECT_NEAR(middle.height, 92.0f, 1e-3f);
}

// An element placed one way upright (and square) and another in a wide window, each time the
// window turns; a layout of its own under the same anchors.
TEST_F(UiFixture, OrientationLayoutPlacesElementsForTheWindowsShapeAsItTurns) {
    engine::SceneObject& card =
        Add("Card", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 10.0f}, {500.0f, 900.0f});
    auto& layout = Scene().CreateObject("Layout").AddComponent<OrientationLayout>();
    auto* rect = card.GetComponent<engine::UiRect>();
    layout._placements.push_back({*rect, {0.0f, 10.0f}, {500.0f, 900.0f}, {-40.0f, 0.0f}, {980.0f, 500.0f}});
    const struct {
        int width, height;
        bool wide;
    } windows[] = {{960, 540, true}, {540, 960, false}, {1280, 720, true}, {600, 600, false}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        Resize(w.width, w.height);
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(layout.Wide(), w.wide);
        EXPECT_EQ(rect->AnchoredPosition(), w.wide ? glm::vec2(-40.0f, 0.0f) : glm::vec2(0.0f, 10.0f));
        EXPECT_EQ(rect->sizeDelta, w.wide ? glm::vec2(980.0f, 500.0f) : glm::vec2(500.0f, 900.0f));
    }
}
