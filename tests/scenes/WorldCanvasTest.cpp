#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A camera at the origin looking down -z (60 degrees vertical) and a world-space canvas holding
// one 100 x 50 unit plate at its centre, 100 units to the metre. The window is 540 x 960.
class WorldCanvasTest : public ::testing::Test {
protected:
    WorldCanvasTest() : engine(Config()), ui(engine.Interface()) {
        engine::SceneObject& cameraObject = Scene().CreateObject("Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->fieldOfViewDegrees = 60.0f;
        label = &Scene().CreateObject("Label");
        canvas = &label->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::CanvasMode::WorldSpace;
        // The canvas is larger than the plate, so its own size cannot be mistaken for the plate's
        // in the checks.
        canvas->referenceResolution = {200.0f, 80.0f};
        canvas->unitsPerMetre = 100.0f;
        engine::SceneObject& plate = Scene().CreateObject("Plate", label);
        auto& rect = plate.AddComponent<engine::UiRect>();
        rect.sizeDelta = {100.0f, 50.0f};
        plate.AddComponent<engine::PictureWidget>();
    }
    // Static because the constructor's initialiser list calls it before any member exists.
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.echoLog = false;
        return config;
    }
    engine::Scene& Scene() { return engine.ActiveScene(); }
    // Returns a copy of the quads, so two drawings can be held side by side after the list is
    // gone.
    std::vector<engine::Quad2D> Draw() {
        engine::DrawList2D list;
        ui.Draw(Scene(), list);
        return list.quads;
    }
    // Pixels a metre covers at this depth, worked out from the field of view alone.
    static float PixelsPerMetre(float depth) {
        // The 30 degrees are half the camera's 60. At a depth of 5 the view is about 5.77 m tall,
        // giving roughly 166 pixels to the metre, and at 10 it gives half of that.
        return 960.0f / (2.0f * std::tan(glm::radians(30.0f)) * depth);
    }

    // Has to be declared before the interface reference below, which is bound from it during
    // construction.
    engine::Engine engine;
    engine::UiSystem& ui;
    engine::Camera* camera = nullptr;
    engine::SceneObject* label = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(WorldCanvasTest, PlateIsCentredOnTheProjectedPointAtItsSizeAtThatDistance) {
    struct Case {
        glm::vec3 at;
        float depth;
    };
    // The third case lies off the axis, at about 139 pixels to the metre, so its centre is
    // expected near (478, 591).
    for (const Case& c : {Case{{0.0f, 0.0f, -5.0f}, 5.0f}, Case{{0.0f, 0.0f, -10.0f}, 10.0f},
                          Case{{1.5f, -0.8f, -6.0f}, 6.0f}}) {
        SCOPED_TRACE(c.depth);
        label->SetPosition(c.at);
        const auto quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        const float ppm = PixelsPerMetre(c.depth);
        // Screen point from similar triangles: the half-height of the view at depth d is d tan 30.
        const float expectX = 270.0f + c.at.x * ppm;
        // World y points up while screen y runs down, hence the minus.
        const float expectY = 480.0f - c.at.y * ppm;
        EXPECT_NEAR(quads[0].x + quads[0].width * 0.5f, expectX, 0.05f);
        EXPECT_NEAR(quads[0].y + quads[0].height * 0.5f, expectY, 0.05f);
        EXPECT_NEAR(quads[0].width, 1.0f * ppm, 0.05f);
        EXPECT_NEAR(quads[0].height, 0.5f * ppm, 0.05f);
    }
}

TEST_F(WorldCanvasTest, ACameraScaleEnlargesThePlateAboutTheSameCentre) {
    label->SetPosition({1.0f, 0.5f, -8.0f});
    const auto plain = Draw();
    camera->worldCanvasScale = 1.5f;
    const auto larger = Draw();
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(larger.size(), 1u);
    EXPECT_NEAR(larger[0].width, 1.5f * plain[0].width, 0.05f);
    EXPECT_NEAR(larger[0].height, 1.5f * plain[0].height, 0.05f);
    // Scaling from a corner would give the right size too, so the centre is compared separately.
    EXPECT_NEAR(larger[0].x + larger[0].width * 0.5f, plain[0].x + plain[0].width * 0.5f, 0.05f);
    EXPECT_NEAR(larger[0].y + larger[0].height * 0.5f, plain[0].y + plain[0].height * 0.5f, 0.05f);
}

TEST_F(WorldCanvasTest, TheCanvasObjectKeepsItsPlaceAndTurnDoesNotTiltTheLabel) {
    label->SetPosition({0.0f, 0.0f, -5.0f});
    label->SetEulerAngles({-30.0f, 0.0f, 0.0f});
    const auto quads = Draw();
    EXPECT_EQ(label->Position(), glm::vec3(0.0f, 0.0f, -5.0f));
    ASSERT_EQ(quads.size(), 1u);
    // A plate tilted by 30 degrees would look flatter, near 72 pixels instead of 83.
    EXPECT_NEAR(quads[0].height, 0.5f * PixelsPerMetre(5.0f), 0.05f);
    EXPECT_NEAR(quads[0].rotationDegrees, 0.0f, 1e-3f);
}

TEST_F(WorldCanvasTest, NothingDrawsOrTakesHitsBehindTheCameraOrWithoutOne) {
    label->SetPosition({0.0f, 0.0f, 5.0f});
    EXPECT_TRUE(Draw().empty());
    EXPECT_TRUE(engine::RaycastUi(Scene(), {270.0f, 480.0f}).empty());
    // Back in front of the camera, so the missing camera alone explains the empty drawing.
    label->SetPosition({0.0f, 0.0f, -5.0f});
    camera->Object().SetActive(false);
    EXPECT_TRUE(Draw().empty());
}

// A label over someone at the screen's edge slides in to show whole; one over someone off screen
// stays off, and so does every label that does not ask.
TEST_F(WorldCanvasTest, AKeptLabelStaysWholeInsideTheEdgesWhileItsPointIsOnScreen) {
    const float ppm = PixelsPerMetre(5.0f);
    const float halfWidth = 0.5f * 200.0f * ppm / 100.0f; // the canvas rect's half width, in pixels
    struct Case {
        float x;      // metres from the middle at 5 m
        float margin; // -1: not kept
        float centre; // where the plate's middle is drawn, pixels
    };
    const float edgeX = 260.0f / ppm; // the point 10 pixels inside the right edge
    for (const Case& c :
         {Case{edgeX, 6.0f, 540.0f - 6.0f - halfWidth}, Case{-edgeX, 6.0f, 6.0f + halfWidth},
          Case{edgeX, -1.0f, 530.0f}, Case{0.0f, 6.0f, 270.0f}, Case{400.0f / ppm, 6.0f, 270.0f + 400.0f}}) {
        SCOPED_TRACE(c.x);
        canvas->keepOnScreenMargin = c.margin;
        label->SetPosition({c.x, 0.0f, -5.0f});
        const std::vector<engine::Quad2D> quads = Draw();
        if (c.centre > 600.0f) {
            EXPECT_TRUE(quads.empty() || quads.front().x > 540.0f)
                << "off screen, left off screen: " << quads.front().x;
            continue;
        }
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads.front().x + quads.front().width * 0.5f, c.centre, 1.0f);
    }
}

TEST_F(WorldCanvasTest, RaycastFindsThePlateWhereItIsDrawn) {
    label->SetPosition({1.0f, 0.0f, -5.0f});
    const float ppm = PixelsPerMetre(5.0f);
    // Raycast points are bottom-left based.
    const glm::vec2 centre{270.0f + ppm, 480.0f};
    auto hits = engine::RaycastUi(Scene(), centre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, "Plate");
    // The plate reaches 0.5 m to either side, so 0.6 m from its centre is just outside, yet still
    // within the window.
    EXPECT_TRUE(engine::RaycastUi(Scene(), centre + glm::vec2(0.6f * ppm, 0.0f)).empty());
}

} // namespace
