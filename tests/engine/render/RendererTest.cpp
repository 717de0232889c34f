#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GpuCache.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

engine::EngineConfig QuietConfig() {
    engine::EngineConfig config;
    config.seed = 7;
    config.echoLog = false;
    return config;
}

using engine::Colour;

struct Pixel {
    int r, g, b;
};

// Adds the quads it holds to the interface of every frame, as a component drawing its own would.
class OwnQuads : public engine::Component {
public:
    std::vector<engine::Quad2D> quads;

protected:
    void OnFrame() override {
        auto& list = GetEngine().DrawList().quads;
        list.insert(list.end(), quads.begin(), quads.end());
    }
};

// A real window (offscreen when headless) and renderer over a fresh scene, drawn on demand.
class RendererTest : public testing::Test {
protected:
    void SetUp() override {
        auto ownWindow = std::make_unique<engine::Window>(engine::WindowSettings{"test", 200, 300, false});
        ASSERT_TRUE(ownWindow->Ok()) << ownWindow->Error();
        auto ownRenderer = std::make_unique<engine::GlRenderer>(engine, *ownWindow);
        ASSERT_TRUE(ownRenderer->Ok()) << ownRenderer->Error();
        window = &engine.SetPlatform(std::move(ownWindow));
        renderer = &engine.SetRenderer(std::move(ownRenderer));
        renderer->SetDrawEveryFrame(false);
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        ASSERT_TRUE(engine.LoadSceneNow("Test"));
        scene = &engine.ActiveScene();
        camera = &scene->CreateObject("Camera").AddComponent<engine::Camera>();
        camera->clearTop = camera->clearBottom = sky;
    }

    engine::SceneObject& Shape(engine::MeshPtr mesh, std::vector<engine::MaterialPtr> materials,
                               glm::vec3 at) {
        engine::SceneObject& object = scene->CreateObject("Shape");
        object.SetLocalPosition(at);
        object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
        object.AddComponent<engine::MeshRenderer>().materials = std::move(materials);
        return object;
    }

    // The camera at position, turned by these Euler angles (degrees).
    void View(glm::vec3 position, glm::vec3 angles) {
        camera->Object().SetLocalPosition(position);
        camera->Object().SetLocalEulerAngles(angles);
    }

    // A sun turned by these Euler angles (degrees), casting full-strength shadows.
    engine::SunLight& Sun(glm::vec3 angles) {
        engine::SceneObject& object = scene->CreateObject("Sun");
        object.SetLocalEulerAngles(angles);
        auto& sun = object.AddComponent<engine::SunLight>();
        sun.shadowStrength = 1.0f;
        return sun;
    }

    // Runs one frame and returns what the window shows.
    engine::Image Frame() {
        engine::Image shot;
        renderer->RequestCapture([&shot](const engine::Image& image) { shot = image; });
        const int drawn = renderer->FramesDrawn();
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(renderer->FramesDrawn(), drawn + 1);
        return shot;
    }

    static Pixel At(const engine::Image& image, float fx, float fy) {
        const int x = static_cast<int>(fx * static_cast<float>(image.Width() - 1));
        const int y = static_cast<int>(fy * static_cast<float>(image.Height() - 1));
        const std::uint8_t* p = image.Pixels() + (y * image.Width() + x) * 4;
        return {p[0], p[1], p[2]};
    }

    static int Brightness(Pixel p) { return p.r + p.g + p.b; }

    const Colour sky{0.2f, 0.4f, 0.8f, 1.0f};
    engine::Engine engine{QuietConfig()};
    engine::Window* window = nullptr; // both owned by the engine
    engine::GlRenderer* renderer = nullptr;
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(RendererTest, RedBoxInFrontShowsRedAtTheCentreAndTheClearColourAtACorner) {
    Shape(engine::MakeBox(), {engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f})}, {0.0f, 0.0f, -3.0f});
    const engine::Image shot = Frame();
    ASSERT_EQ(shot.Width(), 200);
    ASSERT_EQ(shot.Height(), 300);
    const Pixel centre = At(shot, 0.5f, 0.5f);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    for (float fy : {0.0f, 1.0f}) {
        const Pixel corner = At(shot, 0.0f, fy);
        EXPECT_NEAR(corner.r, 51, 2);
        EXPECT_NEAR(corner.g, 102, 2);
        EXPECT_NEAR(corner.b, 204, 2);
    }
}

// The textured program is linked when the first textured surface is drawn: a frame of plain
// surfaces, then a textured box beside a plain one, each in its own colours.
TEST_F(RendererTest, ATexturedSurfaceMetAfterPlainFramesShowsItsTexture) {
    auto plain = engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f});
    plain->unlit = true;
    Shape(engine::MakeBox({0.8f, 0.8f, 0.8f}), {plain}, {-0.6f, 0.0f, -3.0f});
    Frame();
    auto blue = std::make_shared<engine::Image>(4, 4);
    for (int i = 0; i < 16; ++i) {
        std::uint8_t* p = blue->Pixels() + i * 4;
        p[0] = 0;
        p[1] = 0;
        p[2] = p[3] = 255;
    }
    auto textured = engine::MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f});
    textured->unlit = true;
    textured->image = blue;
    Shape(engine::MakeBox({0.8f, 0.8f, 0.8f}), {textured}, {0.6f, 0.0f, -3.0f});
    const engine::Image shot = Frame();
    const Pixel left = At(shot, 0.3f, 0.5f);
    const Pixel right = At(shot, 0.7f, 0.5f);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_LT(right.r, 15);
    EXPECT_LT(right.g, 15);
    EXPECT_GT(right.b, 240);
}

// See-through surfaces have programs of their own, made when the first is drawn: a half-clear
// green box in front of a red one shows both.
TEST_F(RendererTest, ASeeThroughBoxInFrontBlendsWithWhatIsBehindIt) {
    Shape(engine::MakeBox(), {engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f})}, {0.0f, 0.0f, -4.0f});
    Shape(engine::MakeBox({0.6f, 0.6f, 0.6f}), {engine::MakeMaterial({0.0f, 1.0f, 0.0f, 0.5f}, true)},
          {0.0f, 0.0f, -2.5f});
    const Pixel centre = At(Frame(), 0.5f, 0.5f);
    EXPECT_GT(centre.r, 40);
    EXPECT_GT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
}

TEST_F(RendererTest, SwitchedOffRendererAndInactiveObjectAreNotDrawn) {
    engine::SceneObject& box =
        Shape(engine::MakeBox(), {engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f})}, {0.0f, 0.0f, -3.0f});
    box.GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(Brightness(At(Frame(), 0.5f, 0.5f)), 51 + 102 + 204);
    box.GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    box.SetActive(false);
    EXPECT_EQ(Brightness(At(Frame(), 0.5f, 0.5f)), 51 + 102 + 204);
    box.SetActive(true);
    EXPECT_GT(At(Frame(), 0.5f, 0.5f).r, 120);
}

TEST_F(RendererTest, EachSubMeshUsesTheMaterialOfItsIndex) {
    // A wide plane facing the camera: its left triangle in sub-mesh 0, its right one in sub-mesh 1.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
    mesh->SetNormals(std::vector<glm::vec3>(4, {0, 0, 1}));
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles(0, {0, 2, 3});
    mesh->SetTriangles(1, {0, 1, 2});
    mesh->RecalculateBounds();
    auto green = engine::MakeMaterial({0.0f, 1.0f, 0.0f, 1.0f});
    auto yellow = engine::MakeMaterial({1.0f, 1.0f, 0.0f, 1.0f});
    green->unlit = yellow->unlit = true;
    Shape(mesh, {green, yellow}, {0.0f, 0.0f, -2.0f});
    const engine::Image shot = Frame();
    const Pixel upperLeft = At(shot, 0.3f, 0.35f);
    const Pixel lowerRight = At(shot, 0.7f, 0.65f);
    EXPECT_EQ(upperLeft.r, 0);
    EXPECT_EQ(upperLeft.g, 255);
    EXPECT_EQ(lowerRight.r, 255);
    EXPECT_EQ(lowerRight.g, 255);
    EXPECT_EQ(lowerRight.b, 0);
}

TEST_F(RendererTest, ShadowDarkensTheFloorUnderTheMeshOnly) {
    // Looking straight down on a white floor, sun from straight above: the box's shadow lands
    // under it, and the box itself is off to the side of the picture's centre line.
    View({0.0f, 10.0f, 0.0f}, {-90.0f, 0.0f, 0.0f});
    auto& sun = Sun({-90.0f, 0.0f, 0.0f});
    Shape(engine::MakePlane(30.0f, 30.0f), {engine::MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f})},
          {0.0f, 0.0f, 0.0f});
    // A flat box well above the floor, seen from above it hides its own shadow, so tilt the sun.
    sun.Object().SetLocalEulerAngles({-60.0f, 0.0f, 0.0f});
    Shape(engine::MakeBox({2.0f, 0.2f, 2.0f}), {engine::MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f})},
          {0.0f, 2.0f, 0.0f});
    const engine::Image shot = Frame();
    // The sun looks down and towards -z, so the shadow falls 2 / tan(60) = 1.15 m towards -z of
    // the box: the top of the picture. Find the darkest and brightest floor rows along the middle.
    const glm::vec3 shadowCentre{0.0f, 0.0f, -1.15f};
    const glm::vec3 openFloor{0.0f, 0.0f, 4.0f};
    auto pixelOf = [&](glm::vec3 world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world, {200.0f, 300.0f});
        return At(shot, s.x / 199.0f, s.y / 299.0f);
    };
    // The shadow edge peeks out beside the box: sample where only the shadow is, just past the box's edge.
    const Pixel shadowed = pixelOf(shadowCentre + glm::vec3(0.0f, 0.0f, -0.6f));
    const Pixel lit = pixelOf(openFloor);
    EXPECT_LT(Brightness(shadowed) + 120, Brightness(lit))
        << "shadowed " << Brightness(shadowed) << " lit " << Brightness(lit);
    // Without the caster's shadow the same spot is as bright as open floor.
    for (auto* r : scene->FindComponents<engine::MeshRenderer>()) {
        r->castShadows = false;
    }
    const engine::Image unshadowed = Frame();
    const glm::vec3 s =
        camera->WorldToScreenPoint(shadowCentre + glm::vec3(0.0f, 0.0f, -0.6f), {200.0f, 300.0f});
    EXPECT_NEAR(Brightness(At(unshadowed, s.x / 199.0f, s.y / 299.0f)), Brightness(lit), 6);
}

// The shadow map is kept between frames while nothing that casts moves: a caster that moves (at
// once, or after standing still long enough to be kept) must take its shadow along.
TEST_F(RendererTest, AShadowFollowsItsCasterWhenItMovesAfterStandingStill) {
    View({0.0f, 10.0f, 0.0f}, {-90.0f, 0.0f, 0.0f});
    auto& sun = Sun({-90.0f, 0.0f, 0.0f});
    Shape(engine::MakePlane(30.0f, 30.0f), {engine::MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f})},
          {0.0f, 0.0f, 0.0f});
    // A thin bar 3 m up; the sun, 20 degrees from straight down towards -x, throws its shadow
    // 1.1 m to its side, clear of the bar itself as the camera sees it from above.
    engine::SceneObject& bar = Shape(engine::MakeBox({0.4f, 0.05f, 3.0f}),
                                     {engine::MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f})}, {-0.5f, 3.0f, 0.0f});
    sun.Object().SetLocalEulerAngles({-70.0f, 90.0f, 0.0f});
    auto floorAt = [&](const engine::Image& shot, float x) {
        const glm::vec3 s = camera->WorldToScreenPoint({x, 0.0f, 1.0f}, {200.0f, 300.0f});
        return Brightness(At(shot, s.x / 199.0f, s.y / 299.0f));
    };
    // Where the bar's shadow falls: sample the floor across x and take the darkest spot.
    auto darkest = [&](const engine::Image& shot) {
        float where = 0.0f;
        int least = 1000;
        for (float x = -3.5f; x <= 3.5f; x += 0.05f) { // the floor the camera sees
            if (const int b = floorAt(shot, x); b < least) {
                least = b;
                where = x;
            }
        }
        return where;
    };
    for (int i = 0; i < 40; ++i) {
        Frame(); // long enough to count as still
    }
    const float before = darkest(Frame());
    EXPECT_NEAR(before, -1.6f, 0.3f);
    bar.SetLocalPosition({2.0f, 3.0f, 0.0f});
    const float after = darkest(Frame());
    EXPECT_NEAR(after - before, 2.5f, 0.3f) << "the shadow stayed where the bar was";
}

// The shadow map is mended in place: a caster that starts moving, comes to rest or goes leaves
// a patch to be drawn again, a moving one is wiped from where it was, and a camera stepping
// sideways slides the map over and draws the strip it uncovers. After each of these the picture must be the
// one a renderer drawing everything anew gives. The sun's square is small here, so the camera sees all of it.
TEST_F(RendererTest, AMendedShadowMapShowsWhatAWholeRedrawShows) {
    View({0.0f, 9.0f, 4.0f}, {-65.0f, 0.0f, 0.0f});
    // The sun looks down and towards -z, so a camera stepping along x keeps every depth.
    auto& sun = Sun({-60.0f, 0.0f, 0.0f});
    sun.shadowRange = 3.0f;
    const auto white = engine::MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f});
    Shape(engine::MakePlane(40.0f, 40.0f), {white}, {0.0f, 0.0f, 0.0f});
    // Posts close together, so a patch around one reaches into the others' shadows, and one by
    // the square's edge, where the strip a step uncovers must not keep what was there before.
    engine::SceneObject& left = Shape(engine::MakeBox({0.3f, 2.0f, 0.3f}), {white}, {-0.6f, 1.0f, 0.0f});
    engine::SceneObject& middle = Shape(engine::MakeBox({0.3f, 1.5f, 0.3f}), {white}, {0.2f, 0.75f, 0.5f});
    engine::SceneObject& slab = Shape(engine::MakeBox({1.2f, 0.2f, 1.2f}), {white}, {1.0f, 1.5f, -0.5f});
    engine::SceneObject& edge = Shape(engine::MakeBox({0.3f, 1.5f, 0.3f}), {white}, {2.6f, 0.75f, 0.0f});

    const auto differingPixels = [&](const engine::Image& shot) {
        engine::GlRenderer fresh(engine, *window);
        const engine::RenderTarget target{200, 300, 1.0f};
        fresh.DrawFrame(target, *scene, engine::DrawList2D{}, Colour{0.0f, 0.0f, 0.0f, 0.0f});
        const engine::Image whole = fresh.ReadPixels(target);
        int differing = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(shot.Width() * shot.Height() * 4); ++i) {
            differing += std::abs(shot.Pixels()[i] - whole.Pixels()[i]) > 2 ? 1 : 0;
        }
        return differing;
    };
    const auto settle = [&] {
        for (int i = 0; i < 40; ++i) {
            Frame();
        }
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool slides; // the map slides over rather than a patch being drawn
    };
    const Step steps[] = {
        {"a still post starts moving",
         [&] {
             left.SetLocalPosition({-0.9f, 1.0f, 0.3f});
         },
         false},
        {"it moves on",
         [&] {
             left.SetLocalPosition({-1.1f, 1.0f, 0.0f});
         },
         false},
        {"and on, as another still post starts moving",
         [&] {
             left.SetLocalPosition({-0.9f, 1.0f, -0.3f});
             edge.SetLocalPosition({2.4f, 0.75f, 0.2f});
         },
         false},
        {"and on",
         [&] {
             left.SetLocalPosition({-0.9f, 1.0f, 0.3f});
         },
         false},
        {"they come to rest", settle, false},
        {"a still post goes", [&] { middle.SetActive(false); }, false},
        {"the camera steps sideways as a still post starts moving",
         [&] {
             camera->Object().SetLocalPosition({1.2f, 9.0f, 4.0f});
             left.SetLocalPosition({-0.3f, 1.0f, 0.0f});
         },
         true},
        {"it comes to rest again", settle, false},
        {"the camera steps back as a still slab goes",
         [&] {
             camera->Object().SetLocalPosition({-0.4f, 9.0f, 4.0f});
             slab.SetActive(false);
         },
         true},
    };
    settle();
    for (const Step& step : steps) {
        step.change();
        const engine::Image shot = Frame();
        const engine::RenderStats& stats = renderer->Stats();
        EXPECT_FALSE(stats.shadowMapDrawnWhole) << step.what;
        EXPECT_EQ(stats.shadowMapSlid, step.slides) << step.what;
        // A patch redraws only the frame under the shadows it changed; a slide moves the view.
        if (!step.slides) {
            EXPECT_LT(stats.redrawnPixels, 200 * 300 / 2) << step.what;
        }
        EXPECT_EQ(differingPixels(shot), 0) << step.what;
    }
}

// A moving shadow stops at the floor under it, until the floor itself moves away: from then on
// it reaches the ground, and moving on it must leave nothing of itself there. The sun comes
// from the side so that the shadow on the ground lies apart from the one on the floor on screen.
TEST_F(RendererTest, AShadowThatLostItsFloorLeavesNothingBehindWhenItMovesOn) {
    View({0.0f, 9.0f, 4.0f}, {-65.0f, 0.0f, 0.0f});
    Sun({-50.0f, 90.0f, 0.0f});
    const auto white = engine::MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f});
    Shape(engine::MakePlane(30.0f, 30.0f), {white}, {0.0f, 0.0f, 0.0f});
    engine::SceneObject& slab = Shape(engine::MakeBox({2.0f, 0.2f, 2.0f}), {white}, {0.0f, 1.5f, 0.0f});
    engine::SceneObject& cube = Shape(engine::MakeBox({0.3f, 0.3f, 0.3f}), {white}, {0.0f, 2.0f, 0.0f});
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    const std::function<void()> steps[] = {
        [&] {
            cube.SetLocalPosition({0.1f, 2.0f, 0.0f});
        },
        [&] {
            slab.SetLocalPosition({3.5f, 1.5f, 0.0f});
        },
        [&] {
            cube.SetLocalPosition({0.1f, 2.0f, -0.6f});
        },
    };
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        steps[step]();
        const engine::Image shot = Frame();
        EXPECT_LT(renderer->Stats().redrawnPixels, 200 * 300 / 2) << "step " << step;
        engine::GlRenderer fresh(engine, *window);
        const engine::RenderTarget target{200, 300, 1.0f};
        fresh.DrawFrame(target, *scene, engine::DrawList2D{}, Colour{0.0f, 0.0f, 0.0f, 0.0f});
        const engine::Image whole = fresh.ReadPixels(target);
        int differing = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(shot.Width() * shot.Height() * 4); ++i) {
            differing += std::abs(shot.Pixels()[i] - whole.Pixels()[i]) > 2 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "step " << step;
    }
}

// The interface's opaque parts hide the scene, so it is not drawn under them; where a quad's
// picture is see-through (a rounded panel's corners) the scene must still show.
TEST_F(RendererTest, TheSceneShowsThroughTheSeeThroughPartsOfAnOpaqueLookingPanel) {
    Shape(engine::MakeBox({20.0f, 20.0f, 1.0f}), {engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f})},
          {0.0f, 0.0f, -3.0f});
    // A 200 x 300 panel over the whole window, white with its corners cut round and clear.
    auto panel = std::make_shared<engine::Image>(200, 300);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 200; ++x) {
            const float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - 100.0f) - 60.0f, 0.0f);
            const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - 150.0f) - 110.0f, 0.0f);
            std::uint8_t* p = panel->Pixels() + (y * 200 + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = dx * dx + dy * dy <= 40.0f * 40.0f ? 255 : 0;
        }
    }
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    engine::Quad2D quad;
    quad.width = 200.0f;
    quad.height = 300.0f;
    quad.image = panel;
    quad.colour = {0.2f, 0.9f, 0.2f, 1.0f};
    own.quads.push_back(quad);
    const engine::Image shot = Frame();
    const Pixel middle = At(shot, 0.5f, 0.5f);
    EXPECT_LT(middle.r, 60);
    EXPECT_GT(middle.g, 200);
    const Pixel corner = At(shot, 0.03f, 0.02f); // inside the clear corner, clear of the window edge
    EXPECT_GT(corner.r, 120) << "the red box under the panel's clear corner is gone";
    EXPECT_LT(corner.g, 40);
}

// A quad stretched over a part of its picture that is all one colour is drawn as a plain
// rectangle of that colour; one whose filtering reaches a different texel across its edge is not,
// and shows the blend.
TEST_F(RendererTest, AQuadOverAOneColouredPartOfItsPictureLooksTheSameDrawnPlain) {
    // 40 x 40: a red ring around a white middle of four texels (18 to 21), as a nine-sliced
    // rounded shape is: its middle two texels wide, stretched over the whole panel.
    constexpr int Size = 40;
    auto picture = std::make_shared<engine::Image>(Size, Size);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const bool middle = x >= 18 && x <= 21 && y >= 18 && y <= 21;
            std::uint8_t* p = picture->Pixels() + (y * Size + x) * 4;
            p[0] = 255;
            p[1] = p[2] = middle ? 255 : 0;
            p[3] = 255;
        }
    }
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    engine::Quad2D inner; // texels 19 and 20, its filter reaching 18 and 21: all white
    inner.width = 100.0f;
    inner.height = 300.0f;
    inner.image = picture;
    inner.u0 = inner.v0 = 19.0f / Size;
    inner.u1 = inner.v1 = 21.0f / Size;
    inner.colour = {0.5f, 1.0f, 1.0f, 1.0f};
    engine::Quad2D wider = inner; // texels 18 to 21, its filter reaching into the red
    wider.x = 100.0f;
    wider.u0 = wider.v0 = 18.0f / Size;
    wider.u1 = wider.v1 = 22.0f / Size;
    own.quads = {inner, wider};
    const engine::Image shot = Frame();
    EXPECT_EQ(renderer->Stats().texturedQuads2D, 1);
    for (const float fy : {0.0f, 0.5f, 1.0f}) {
        for (const float fx : {0.0f, 0.25f, 0.49f}) {
            const Pixel p = At(shot, fx, fy);
            EXPECT_EQ(p.r, 128) << fx << ", " << fy;
            EXPECT_EQ(p.g, 255) << fx << ", " << fy;
        }
    }
    EXPECT_EQ(At(shot, 0.75f, 0.5f).g, 255) << "white in the middle";
    EXPECT_LT(At(shot, 0.999f, 0.5f).g, 200) << "the red ring blends in at the edge";
}

// The interface's pictures share one texture, filled as new ones come and started over when full:
// over frames of new pictures (more than it holds at once), each quad shows its own picture, to
// its very edge (drawn twice its size, an edge pixel's filter reaches past the picture), and so
// do the first picture and a plain quad drawn in every frame.
TEST_F(RendererTest, ManyPicturesOverManyFramesEachShowTheirOwnTexelsToTheirEdges) {
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    constexpr int Columns = 10;
    constexpr int Width = 10;
    constexpr int Height = 120;
    const auto top = [](int k) { return Pixel{(k * 7) % 256, 200, 50}; };
    const auto bottom = [](int k) { return Pixel{50, (k * 11) % 256, 200}; };
    std::vector<engine::ImagePtr> kept; // alive throughout, as labels are
    for (int frame = 0; frame < 20; ++frame) {
        own.quads.clear();
        for (int i = 0; i < Columns; ++i) {
            const int k = frame * Columns + i;
            auto picture = std::make_shared<engine::Image>(Width, Height);
            for (int y = 0; y < Height; ++y) {
                const Pixel c = y < Height / 2 ? top(k) : bottom(k);
                for (int x = 0; x < Width; ++x) {
                    std::uint8_t* p = picture->Pixels() + (y * Width + x) * 4;
                    p[0] = static_cast<std::uint8_t>(c.r);
                    p[1] = static_cast<std::uint8_t>(c.g);
                    p[2] = static_cast<std::uint8_t>(c.b);
                    p[3] = 255;
                }
            }
            kept.push_back(picture);
            engine::Quad2D quad;
            quad.x = static_cast<float>(i * Width * 2);
            quad.width = Width * 2;
            quad.height = Height * 2;
            quad.image = picture;
            own.quads.push_back(quad);
        }
        engine::Quad2D first;
        first.y = Height * 2;
        first.width = Width * 2;
        first.height = Height / 2;
        first.image = kept.front();
        engine::Quad2D plain = first;
        plain.x = Width * 4;
        plain.image = nullptr;
        plain.colour = {0.2f, 0.4f, 0.6f, 1.0f};
        own.quads.push_back(first);
        own.quads.push_back(plain);
        const engine::Image shot = Frame();
        const auto at = [&shot](int x, int y) {
            const std::uint8_t* p = shot.Pixels() + (y * shot.Width() + x) * 4;
            return Pixel{p[0], p[1], p[2]};
        };
        const int below = Height * 2;
        EXPECT_EQ(at(Width, below + Height / 8).g, top(0).g) << "frame " << frame;
        EXPECT_EQ(at(Width, below + Height * 3 / 8).b, bottom(0).b) << "frame " << frame;
        EXPECT_EQ(at(Width * 5, below + Height / 4).r, 51) << "frame " << frame;
        EXPECT_EQ(at(Width * 5, below + Height / 4).b, 153) << "frame " << frame;
        for (int i = 0; i < Columns; ++i) {
            const int k = frame * Columns + i;
            for (const int x : {i * Width * 2, i * Width * 2 + Width, i * Width * 2 + Width * 2 - 1}) {
                for (const auto& [y, want] :
                     {std::pair{Height / 2, top(k)}, std::pair{Height * 3 / 2, bottom(k)}}) {
                    const Pixel p = at(x, y);
                    EXPECT_NEAR(p.r, want.r, 2) << "frame " << frame << " x " << x << " y " << y;
                    EXPECT_NEAR(p.g, want.g, 2) << "frame " << frame << " x " << x << " y " << y;
                    EXPECT_NEAR(p.b, want.b, 2) << "frame " << frame << " x " << x << " y " << y;
                }
            }
        }
    }
}

// A picture whose pixels change (a label's new text at the same size) shows its new pixels, and
// so does its neighbour in the atlas that stayed the same.
TEST_F(RendererTest, APictureRedrawnAtItsSizeShowsItsNewPixels) {
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    const auto fill = [](engine::Image& image, std::uint8_t r, std::uint8_t g) {
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                std::uint8_t* p = image.Pixels() + (y * image.Width() + x) * 4;
                p[0] = r;
                p[1] = x < image.Width() / 2 ? g : 255 - g; // two colours: not drawn plain
                p[2] = 0;
                p[3] = 255;
            }
        }
        image.Touch();
    };
    auto changing = std::make_shared<engine::Image>(40, 20);
    auto still = std::make_shared<engine::Image>(40, 20);
    fill(*changing, 200, 0);
    fill(*still, 50, 0);
    engine::Quad2D first;
    first.width = 40.0f;
    first.height = 20.0f;
    first.image = changing;
    engine::Quad2D second = first;
    second.x = 100.0f;
    second.image = still;
    own.quads = {first, second};
    engine::Image shot = Frame();
    EXPECT_EQ(shot.Pixels()[(10 * shot.Width() + 5) * 4], 200);
    fill(*changing, 90, 0);
    shot = Frame();
    EXPECT_EQ(shot.Pixels()[(10 * shot.Width() + 5) * 4], 90) << "the new pixels";
    EXPECT_EQ(shot.Pixels()[(10 * shot.Width() + 105) * 4], 50) << "the neighbour unchanged";
}

// A picture too tall for the atlas, so it has a texture of its own: its red as given, its green
// the texel's column times eight (not one colour, so never drawn plain) or, checkered, 0 and 255.
engine::ImagePtr TallPicture(std::uint8_t red, bool checkered = false) {
    constexpr int Width = 30;
    constexpr int Height = 200;
    auto image = std::make_shared<engine::Image>(Width, Height);
    for (int i = 0; i < Width * Height; ++i) {
        std::uint8_t* p = image->Pixels() + i * 4;
        const int x = i % Width;
        const int y = i / Width;
        p[0] = red;
        p[1] = static_cast<std::uint8_t>(checkered ? ((x + y) % 2) * 255 : x * 8);
        p[2] = 40;
        p[3] = 255;
    }
    return image;
}

// The driver keeps a copy of every texture: a picture that left the screen lets go of its own
// after a while and is sent again, the same, when it comes back; one that stays on screen keeps
// its own even while nothing over it is drawn again.
TEST_F(RendererTest, APictureLongOffScreenIsSentAgainAndOneOnScreenIsKept) {
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    engine::Quad2D left;
    left.width = 30.0f;
    left.height = 200.0f;
    left.image = TallPicture(210);
    engine::Quad2D right = left;
    right.x = 100.0f;
    right.image = TallPicture(90);
    engine::Quad2D mover; // a small change far from both, so frames are drawn in part
    mover.y = 260.0f;
    mover.width = mover.height = 10.0f;
    own.quads = {left, right, mover};
    engine::Image shot = Frame();
    EXPECT_EQ(renderer->Stats().texturesUploaded, 2);
    own.quads = {left, mover};
    for (std::uint64_t i = 0; i <= engine::GpuCache::KeptUnusedFrames; ++i) {
        own.quads.back().x = static_cast<float>(40 + i % 100);
        shot = Frame();
        ASSERT_LT(renderer->Stats().redrawnPixels, 200 * 300 / 4) << "frame " << i;
    }
    left.colour = {0.5f, 1.0f, 1.0f, 1.0f}; // the staying picture drawn again, tinted
    own.quads = {left, right, mover};
    shot = Frame();
    EXPECT_EQ(renderer->Stats().texturesUploaded, 1) << "only the one that left";
    EXPECT_NEAR(shot.Pixels()[(100 * shot.Width() + 5) * 4], 105, 1) << "the staying one, tinted";
    EXPECT_NEAR(shot.Pixels()[(100 * shot.Width() + 105) * 4], 90, 1) << "the one back";
    EXPECT_NEAR(shot.Pixels()[(100 * shot.Width() + 105) * 4 + 1], 40, 2);
}

// A picture once drawn small has mipmaps, which then filter it drawn a little under its size
// too; sent again after a while off screen, it is filtered as before, not as a fresh one.
TEST_F(RendererTest, APictureSentAgainIsFilteredAsBefore) {
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    engine::Quad2D quad;
    quad.image = TallPicture(120, true);
    quad.width = 15.0f; // half its size: mipmapped
    quad.height = 100.0f;
    own.quads = {quad};
    Frame();
    quad.width = 25.0f; // five sixths: not small enough to want mipmaps of its own
    quad.height = 166.0f;
    own.quads = {quad};
    const engine::Image before = Frame();
    own.quads.clear();
    for (std::uint64_t i = 0; i <= engine::GpuCache::KeptUnusedFrames; ++i) {
        Frame();
    }
    own.quads = {quad};
    const engine::Image after = Frame();
    EXPECT_EQ(renderer->Stats().texturesUploaded, 1);
    int differing = 0;
    const auto width = static_cast<std::size_t>(before.Width());
    for (std::size_t y = 0; y < 166; ++y) {
        for (std::size_t x = 0; x < 25; ++x) {
            const std::size_t at = (y * width + x) * 4 + 1;
            differing += before.Pixels()[at] != after.Pixels()[at] ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// A picture drawn well under its size is filtered through its mipmaps: a fine checkerboard
// shrunk to an eighth reads as even grey, of odd sizes as of even ones (an incomplete chain of
// levels would draw black, a missing one would alias to black and white).
TEST_F(RendererTest, APictureDrawnSmallShowsTheAverageOfItsTexels) {
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    float x = 0.0f;
    for (const int size : {160, 157}) {
        auto checker = std::make_shared<engine::Image>(size, size);
        for (int y = 0; y < size; ++y) {
            for (int column = 0; column < size; ++column) {
                std::uint8_t* p = checker->Pixels() + (y * size + column) * 4;
                p[0] = p[1] = p[2] = ((column + y) % 2 == 0) ? 255 : 0;
                p[3] = 255;
            }
        }
        engine::Quad2D quad;
        quad.x = x;
        quad.width = quad.height = 20.0f;
        quad.image = checker;
        own.quads.push_back(quad);
        x += 100.0f;
    }
    const engine::Image shot = Frame();
    for (const float fx : {0.02f, 0.06f, 0.52f, 0.56f}) {
        const Pixel p = At(shot, fx, 0.03f);
        EXPECT_NEAR(p.r, 128, 24) << fx;
        EXPECT_EQ(p.r, p.b) << fx;
    }
}

// Meshes off screen are left out; one that reaches into the view from outside it is drawn.
TEST_F(RendererTest, AMeshReachingIntoViewFromOffScreenIsDrawnAndOneWhollyOffScreenIsNot) {
    // Centred well left of the view, a long bar whose right end crosses the middle.
    Shape(engine::MakeBox({12.0f, 0.5f, 0.5f}), {engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f})},
          {-6.0f, 0.0f, -6.0f});
    Shape(engine::MakeBox(), {engine::MakeMaterial({0.0f, 0.0f, 1.0f, 1.0f})}, {40.0f, 0.0f, -6.0f});
    const engine::Image shot = Frame();
    EXPECT_GT(At(shot, 0.25f, 0.5f).r, 120);
    EXPECT_EQ(renderer->Stats().meshesDrawn, 1);
}

TEST_F(RendererTest, InterfaceQuadsAndTheFaderCoverAreDrawnOverTheScene) {
    Shape(engine::MakeBox(), {engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f})}, {0.0f, 0.0f, -3.0f});
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    engine::Quad2D quad;
    quad.x = 0.0f;
    quad.y = 0.0f;
    quad.width = 100.0f; // the left half of the top third, in window points
    quad.height = 100.0f;
    quad.colour = {0.0f, 1.0f, 0.0f, 1.0f};
    own.quads.push_back(quad);
    engine::Image shot = Frame();
    EXPECT_EQ(At(shot, 0.2f, 0.1f).g, 255);
    EXPECT_EQ(At(shot, 0.2f, 0.1f).r, 0);
    EXPECT_EQ(Brightness(At(shot, 0.8f, 0.1f)), 51 + 102 + 204);
    EXPECT_GT(At(shot, 0.5f, 0.5f).r, 120);
    // Each frame draws its own list: without the quad the next one shows the sky there.
    own.quads.clear();
    EXPECT_EQ(Brightness(At(Frame(), 0.2f, 0.1f)), 51 + 102 + 204);

    engine.Scenes().Register("Next", [](engine::Scene&) {});
    engine.Fader().FadeToScene("Next", 1.0f, {0.0f, 0.0f, 0.0f, 1.0f});
    engine.RunFrames(29, 1.0f / 60.0f);
    // Just before the midpoint the cover is almost opaque black everywhere.
    shot = Frame();
    EXPECT_LT(Brightness(At(shot, 0.5f, 0.5f)), 12);
    EXPECT_LT(Brightness(At(shot, 0.0f, 0.0f)), 12);
}

// The kept frame reaches the window texel for texel: one-pixel quads at the corners and inside
// keep their place and their exact value, with the sky around them (no shift, flip or blur).
TEST_F(RendererTest, TheWindowShowsTheKeptFrameTexelForTexel) {
    auto& own = scene->CreateObject("Quads").AddComponent<OwnQuads>();
    struct Dot {
        int x, y, value;
    };
    const Dot dots[] = {{0, 0, 1},       {199, 0, 77}, {0, 299, 128},
                        {199, 299, 254}, {57, 131, 3}, {58, 132, 201}};
    for (const Dot& dot : dots) {
        engine::Quad2D quad;
        quad.x = static_cast<float>(dot.x);
        quad.y = static_cast<float>(dot.y);
        quad.width = quad.height = 1.0f;
        const float v = static_cast<float>(dot.value) / 255.0f;
        quad.colour = {v, 1.0f - v, v, 1.0f};
        own.quads.push_back(quad);
    }
    const engine::Image shot = Frame();
    ASSERT_EQ(shot.Width(), 200);
    ASSERT_EQ(shot.Height(), 300);
    const auto pixel = [&shot](int x, int y) {
        const std::uint8_t* p =
            shot.Pixels() + (static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) * 4;
        return Pixel{p[0], p[1], p[2]};
    };
    for (const Dot& dot : dots) {
        const Pixel p = pixel(dot.x, dot.y);
        EXPECT_EQ(p.r, dot.value) << dot.x << "," << dot.y;
        EXPECT_EQ(p.g, 255 - dot.value) << dot.x << "," << dot.y;
        EXPECT_EQ(p.b, dot.value) << dot.x << "," << dot.y;
    }
    // Beside a corner dot and beside the inner pair, the sky as the camera clears it.
    for (const auto& [x, y] : {std::pair{1, 0}, {0, 1}, {198, 299}, {57, 132}, {58, 131}}) {
        const Pixel p = pixel(x, y);
        EXPECT_EQ(p.r, 51) << x << "," << y;
        EXPECT_EQ(p.g, 102) << x << "," << y;
        EXPECT_EQ(p.b, 204) << x << "," << y;
    }
}

TEST_F(RendererTest, HeadlessFramesAreSkippedUnlessRequestedAndBuildNoInterface) {
    scene->CreateObject("Canvas").AddComponent<engine::Canvas>();
    engine::SceneObject& panel = scene->CreateObject("Panel", scene->FindOrNull("Canvas"));
    panel.AddComponent<engine::UiRect>();
    panel.AddComponent<engine::PictureWidget>();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(renderer->FramesDrawn(), 0);
    EXPECT_TRUE(engine.DrawList().quads.empty()) << "no draw list for a frame nobody sees";
    renderer->RequestDraw();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(renderer->FramesDrawn(), 1);
    EXPECT_EQ(engine.DrawList().quads.size(), 1u);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(renderer->FramesDrawn(), 1);
}

// Phones give GLES 3.0: the same shaders must compile there and draw the same picture.
TEST(RendererGles, ShadersCompileAndDrawOnGles) {
    engine::Engine engine{QuietConfig()};
    engine::WindowSettings settings{"test", 64, 64, false};
    settings.gles = true;
    engine::Window window(settings);
    ASSERT_TRUE(window.Ok()) << window.Error();
    ASSERT_TRUE(window.IsGles());
    engine::GlRenderer renderer(engine, window);
    ASSERT_TRUE(renderer.Ok()) << renderer.Error();
    engine.Scenes().Register("Test", [](engine::Scene& scene) {
        scene.CreateObject("Camera").AddComponent<engine::Camera>();
        engine::SceneObject& box = scene.CreateObject("Box");
        box.SetLocalPosition({0.0f, 0.0f, -3.0f});
        box.AddComponent<engine::MeshFilter>().SetMesh(engine::MakeBox());
        box.AddComponent<engine::MeshRenderer>().SetMaterial(engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
    });
    ASSERT_TRUE(engine.LoadSceneNow("Test"));
    const engine::RenderTarget target{64, 64, 1.0f};
    renderer.DrawFrame(target, engine.ActiveScene(), {}, engine::Colour{0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(renderer.Stats().meshesDrawn, 1);
    const engine::Image shot = renderer.ReadPixels(target);
    const std::uint8_t* centre = shot.Pixels() + (32 * 64 + 32) * 4;
    EXPECT_GT(centre[0], 120);
    EXPECT_LT(centre[1], 30);
}

// The window as a frame target, counting the frames it is asked to show.
class CountingTarget final : public engine::FrameTarget {
public:
    explicit CountingTarget(engine::Window& window) : _window(window) {}
    engine::RenderTarget FrameSize() const override { return _window.FrameSize(); }
    void Present() override {
        ++presented;
        _window.Present();
    }
    bool IsGles() const override { return _window.IsGles(); }
    int presented = 0;

private:
    engine::Window& _window;
};

// A frame where nothing changed is not shown again (the target still shows the last one), but for
// one now and then; a change or a capture shows it at once.
TEST(RendererPresent, AnUnchangedFrameIsShownOnlyNowAndThen) {
    engine::Engine engine{QuietConfig()};
    engine::Window window(engine::WindowSettings{"test", 64, 64, false});
    ASSERT_TRUE(window.Ok()) << window.Error();
    CountingTarget target(window);
    engine::GlRenderer renderer(engine, target);
    ASSERT_TRUE(renderer.Ok()) << renderer.Error();
    engine::MaterialPtr red = engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f});
    engine.Scenes().Register("Test", [red](engine::Scene& scene) {
        scene.CreateObject("Camera").AddComponent<engine::Camera>();
        engine::SceneObject& box = scene.CreateObject("Box");
        box.SetLocalPosition({0.0f, 0.0f, -3.0f});
        box.AddComponent<engine::MeshFilter>().SetMesh(engine::MakeBox());
        box.AddComponent<engine::MeshRenderer>().SetMaterial(red);
    });
    ASSERT_TRUE(engine.LoadSceneNow("Test"));
    const auto render = [&] {
        renderer.Render(engine.ActiveScene(), {}, engine::Colour{0.0f, 0.0f, 0.0f, 0.0f});
    };
    render();
    EXPECT_EQ(target.presented, 1);
    for (int i = 0; i < 10; ++i) {
        render();
    }
    EXPECT_EQ(target.presented, 1) << "nothing changed";
    red->colour = {0.0f, 1.0f, 0.0f, 1.0f};
    render();
    EXPECT_EQ(target.presented, 2);
    engine::Image shot;
    renderer.RequestCapture([&shot](const engine::Image& image) { shot = image; });
    render();
    EXPECT_EQ(target.presented, 3);
    EXPECT_GT(shot.Pixels()[(32 * 64 + 32) * 4 + 1], 120) << "the capture sees the frame as last drawn";
    for (int i = 0; i < 40; ++i) {
        render();
    }
    EXPECT_GE(target.presented, 4);
    EXPECT_LE(target.presented, 5);
    EXPECT_EQ(renderer.FramesDrawn(), 53);
}

// A frame draws again only what changed since the last one and keeps the rest: after each change
// it must show exactly what a frame drawn whole shows, and draw less than the whole.
struct Change {
    const char* name;
    // Applied once per step, to the scene the fixture builds.
    std::function<void(struct ChangeScene&, int step)> apply;
    int steps = 3;
};

struct ChangeScene {
    engine::SceneObject* box = nullptr;
    engine::MaterialPtr boxColour;
    engine::SceneObject* bar = nullptr;      // casts onto the open floor
    engine::SceneObject* overSlab = nullptr; // casts onto a slab
    class OwnQuads* quads = nullptr;
};

class PartialRedraw : public RendererTest, public testing::WithParamInterface<Change> {};

TEST_P(PartialRedraw, AChangedFrameShowsWhatAFrameDrawnWholeShows) {
    View({0.0f, 10.0f, 4.0f}, {-65.0f, 0.0f, 0.0f});
    Sun({-60.0f, 30.0f, 0.0f});
    const auto white = [] { return engine::MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f}); };
    Shape(engine::MakePlane(30.0f, 30.0f), {white()}, {0.0f, 0.0f, 0.0f});
    Shape(engine::MakeBox({3.0f, 0.5f, 3.0f}), {white()}, {2.5f, 0.25f, 0.0f});
    ChangeScene built;
    built.boxColour = engine::MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f});
    built.box = &Shape(engine::MakeBox(), {built.boxColour}, {-2.0f, 0.5f, 1.0f});
    built.bar = &Shape(engine::MakeBox({0.3f, 0.3f, 1.5f}), {white()}, {-1.0f, 2.5f, -1.0f});
    built.overSlab = &Shape(engine::MakeBox({0.3f, 0.6f, 0.3f}), {white()}, {2.5f, 1.5f, 0.0f});
    built.quads = &scene->CreateObject("Quads").AddComponent<OwnQuads>();
    engine::Quad2D quad;
    quad.x = 20.0f;
    quad.y = 20.0f;
    quad.width = 60.0f;
    quad.height = 30.0f;
    quad.colour = {0.0f, 1.0f, 0.0f, 0.8f};
    built.quads->quads = {quad, quad};
    built.quads->quads[1].x = 120.0f;
    for (int i = 0; i < 40; ++i) {
        Frame(); // long enough for every caster to count as still
    }
    Frame();
    EXPECT_EQ(renderer->Stats().redrawnPixels, 0) << "a frame where nothing changed draws nothing";
    for (int step = 1; step <= GetParam().steps; ++step) {
        GetParam().apply(built, step);
        const engine::Image partial = Frame();
        const long long redrawn = renderer->Stats().redrawnPixels;
        renderer->SetRedrawWhole(true);
        const engine::Image whole = Frame();
        renderer->SetRedrawWhole(false);
        ASSERT_EQ(partial.Width(), whole.Width());
        int differing = 0;
        for (int i = 0; i < whole.Width() * whole.Height() * 4; ++i) {
            differing += partial.Pixels()[i] != whole.Pixels()[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "step " << step;
        // Even the first step, where a caster starts moving and the kept shadows lose it.
        EXPECT_GT(redrawn, 0) << "step " << step;
        EXPECT_LT(redrawn, 200 * 300 / 2) << "step " << step;
    }
}

// Changes the box's material one field a step, so a field the passes draw with but the changed
// area does not key leaves a stale frame here.
void ChangeMaterialField(ChangeScene& s, int step) {
    engine::Material& material = *s.boxColour;
    // Every field, in order: a field added to Material fails to compile here until a step below
    // changes it.
    [[maybe_unused]] const auto& [colour, image, picture, transparent, unlit] = material;
    switch (step) {
    case 1:
        material.colour = {0.0f, 0.5f, 1.0f, 1.0f};
        break;
    case 2:
        material.picture.path = "Flags/UK";
        break;
    case 3: {
        auto checks = std::make_shared<engine::Image>(4, 4);
        for (int i = 0; i < 16; ++i) {
            std::uint8_t* p = checks->Pixels() + i * 4;
            p[0] = p[1] = p[2] = (i + i / 4) % 2 == 0 ? 255 : 40;
            p[3] = 255;
        }
        material.image = checks;
        break;
    }
    case 4:
        material.unlit = true;
        break;
    case 5:
        material.transparent = true;
        break;
    default:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PartialRedraw,
    testing::Values(
        Change{"BoxMoves",
               [](ChangeScene& s, int step) {
                   s.box->SetLocalPosition({-2.0f + 0.2f * static_cast<float>(step), 0.5f, 1.0f});
               }},
        Change{"BoxChangesColour",
               [](ChangeScene& s, int step) {
                   s.boxColour->colour = {0.0f, 0.3f * static_cast<float>(step), 1.0f, 1.0f};
               }},
        Change{"BoxGoesAndComes", [](ChangeScene& s, int step) { s.box->SetActive(step % 2 == 0); }},
        Change{"BoxMaterialChangesFieldByField", ChangeMaterialField, 5},
        Change{"ShadowOnTheFloorMoves",
               [](ChangeScene& s, int step) {
                   s.bar->SetLocalPosition({-1.0f + 0.3f * static_cast<float>(step), 2.5f, -1.0f});
               }},
        Change{"ShadowOnASlabMoves",
               [](ChangeScene& s, int step) {
                   s.overSlab->SetLocalEulerAngles({0.0f, 25.0f * static_cast<float>(step), 0.0f});
               }},
        Change{"QuadMovesAndOneGoes",
               [](ChangeScene& s, int step) {
                   s.quads->quads[0].y = 20.0f + 10.0f * static_cast<float>(step);
                   if (step == 2) {
                       s.quads->quads.erase(s.quads->quads.begin());
                   }
               }}),
    [](const testing::TestParamInfo<Change>& param) { return std::string(param.param.name); });

} // namespace
