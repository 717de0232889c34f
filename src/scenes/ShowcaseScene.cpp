/*
 * Fills a scene with lit shapes, a turning crate, confetti bursts and 2D quads, so that both the
 * 3D and the interface drawing paths run in every frame. RegisterShowcaseTemplates stores the
 * burst settings under a name, and ShowcaseFountain looks that name up each time it fires, so
 * confetti appears only once the template is registered. BuildShowcaseScene places everything
 * once; after that the three small components do the moving, each from its own frame or timer
 * callback.
 */
#include "scenes/ShowcaseScene.h"

#include "engine/core/Engine.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"
#include "scenes/UiShowcase.h"

#include <cmath>

namespace {

using engine::Colour;

// Turns its object about y at a steady rate.
class ShowcaseSpinner : public engine::Component {
public:
    // At 30 degrees a second a full turn takes 12 seconds.
    float _degreesPerSecond = 30.0f;

protected:
    // Scaling by DeltaTime keeps the speed the same at any frame rate. Only y changes, so a tilt
    // or starting angle given by the builder is kept.
    void OnFrame() override {
        glm::vec3 euler = Object().LocalEulerAngles();
        euler.y += _degreesPerSecond * DeltaTime();
        Object().SetLocalEulerAngles(euler);
    }
};

// Spawns a confetti burst from its template now and then.
class ShowcaseFountain : public engine::Component {
public:
    float _intervalSeconds = 1.0f;

protected:
    // The first burst comes at once; each one then books the next, so this single call keeps the
    // chain going.
    void OnFirstFrame() override { Burst(); }
    void Burst() {
        if (const auto* confetti = GetEngine().GetTemplates().FindOrNull(ShowcaseConfettiTemplate)) {
            GetScene().Instantiate(*confetti, nullptr, Object().Position(),
                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        // Booked outside the lookup, so a missing template skips one burst but does not end the
        // chain: the next try still comes after _intervalSeconds.
        INVOKE(Burst, _intervalSeconds);
    }
};

// A few interface quads of its own, proving the 2D path: a banner, a tilted card, a picture.
class ShowcaseQuads : public engine::Component {
public:
    engine::ImagePtr _picture;

protected:
    // Pushes its quads anew each frame from the current window size, so a resize shows in the next
    // frame. Later quads are meant to lie over earlier ones: the stripe and square follow the
    // banner they sit on.
    void OnFrame() override {
        engine::DrawList2D* list = &GetEngine().DrawList();
        const engine::PlatformEvents& platform = GetEngine().Events();
        const float width = static_cast<float>(platform.WindowWidth());
        const float height = static_cast<float>(platform.WindowHeight());
        _time += DeltaTime();
        // The returned reference points into list->quads, where a further push may move the
        // elements. Finish any extra settings, as the card below does, before adding another quad.
        auto quad = [list](float x, float y, float w, float h, Colour colour) -> engine::Quad2D& {
            engine::Quad2D q;
            q.x = x;
            q.y = y;
            q.width = w;
            q.height = h;
            q.colour = colour;
            list->quads.push_back(q);
            return list->quads.back();
        };
        // Five percent of the width on each side: a window 1000 wide gives a margin of 50 and bars
        // 900 wide.
        const float margin = width * 0.05f;
        quad(margin, margin, width - 2 * margin, 92.0f, {1.0f, 1.0f, 1.0f, 0.82f});
        // Covers the banner's last 8 units, since 84 + 8 is its height of 92.
        quad(margin, margin + 84.0f, width - 2 * margin, 8.0f, {1.0f, 0.55f, 0.35f, 1.0f});
        // Centred in the banner's height: 18 above, 56 of square, 18 below.
        quad(margin + 16.0f, margin + 18.0f, 56.0f, 56.0f, {0.36f, 0.62f, 0.98f, 1.0f});
        // Three answer bars, each a different colour and width, near the bottom of the screen.
        const Colour answers[3] = {
            {0.98f, 0.80f, 0.30f, 0.92f}, {0.45f, 0.85f, 0.55f, 0.92f}, {0.95f, 0.50f, 0.62f, 0.92f}};
        // Rows are 64 apart and bars 52 high, which leaves gaps of 12. The first starts 192 above
        // the bottom margin, the last 64 above it.
        for (int i = 0; i < 3; ++i) {
            const float y = height - margin - 64.0f * static_cast<float>(3 - i);
            quad(margin, y, width - 2 * margin, 52.0f, answers[i]);
        }
        engine::Quad2D& card =
            quad(width - margin - 96.0f, margin + 120.0f, 80.0f, 80.0f, {1.0f, 1.0f, 1.0f, 1.0f});
        card.image = _picture;
        // Swings 8 degrees to either side; sin(2t) repeats every pi seconds, so one full swing
        // takes about 3.1 seconds.
        card.rotationDegrees = 8.0f * std::sin(_time * 2.0f);
    }

private:
    float _time = 0.0f;
};

engine::MaterialPtr Flat(float r, float g, float b) {
    return engine::MakeMaterial({r, g, b, 1.0f});
}

// A soft two-tone checker, the showcase's texture.
std::shared_ptr<engine::Image> MakeChecker() {
    constexpr int size = 64;
    auto image = std::make_shared<engine::Image>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Cells are 16 pixels wide, four to a side. Pixel (20, 5) is in cell (1, 0), an odd
            // sum, so it is blue; (20, 20) is in cell (1, 1), an even sum, so it is light.
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            std::uint8_t* p = image->Pixels() + (y * size + x) * 4;
            p[0] = light ? 255 : 120;
            p[1] = light ? 250 : 180;
            p[2] = light ? 240 : 250;
            p[3] = 255;
        }
    }
    // The pixels were written straight through the pointer, so Touch comes last, when they are all
    // in place.
    image->Touch();
    return image;
}

// Materials pair with the mesh's sub-meshes by index, so their order matters. The object has no
// parent, which makes its local position its place in the scene.
engine::SceneObject& AddShape(engine::Scene& scene, const char* name, engine::MeshPtr mesh,
                              std::vector<engine::MaterialPtr> materials, glm::vec3 position) {
    engine::SceneObject& object = scene.CreateObject(name);
    object.SetLocalPosition(position);
    object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    object.AddComponent<engine::MeshRenderer>().materials = std::move(materials);
    return object;
}

} // namespace

void RegisterShowcaseTemplates(engine::Templates& templates) {
    engine::ParticleSettings confetti;
    confetti.burstCount = 60;
    confetti.minSpeed = 3.0f;
    confetti.maxSpeed = 5.5f;
    confetti.spreadDegrees = 35.0f;
    // Even the shortest life outlasts the fountain's one-second interval, so bursts overlap: for a
    // while after each new one, up to 120 pieces are in the air.
    confetti.minLifetimeSeconds = 1.2f;
    confetti.maxLifetimeSeconds = 1.8f;
    confetti.startColour = {1.0f, 0.85f, 0.35f, 1.0f};
    confetti.endColour = {1.0f, 0.40f, 0.55f, 0.3f};
    confetti.startSize = 0.32f;
    confetti.endSize = 0.16f;
    templates.Register(engine::ParticleEffect::MakeTemplate(ShowcaseConfettiTemplate, confetti));
}

void BuildShowcaseScene(engine::Scene& scene) {
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    // Looking down 22 degrees from 10.5 away, the line of sight drops about 4.2 and crosses the
    // centre at a height near 1, on the lower half of the crate.
    cameraObject.SetLocalPosition({0.0f, 5.2f, 10.5f});
    cameraObject.SetLocalEulerAngles({-22.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfViewDegrees = 55.0f;
    // The floor reaches 100 units out from the centre, so the far plane cuts it off before its own
    // edge comes into view.
    camera.farPlane = 80.0f;

    engine::SceneObject& sunObject = scene.CreateObject("Sun");
    sunObject.SetLocalEulerAngles({-55.0f, -35.0f, 0.0f});
    sunObject.AddComponent<engine::SunLight>();

    // Nothing lies under the floor for it to shade. The renderer can be used unchecked because
    // AddShape has just added it.
    AddShape(scene, "Floor", engine::MakePlane(200.0f, 200.0f), {Flat(0.64f, 0.86f, 0.54f)},
             {0.0f, 0.0f, 0.0f})
        .GetComponent<engine::MeshRenderer>()
        ->castShadows = false;

    // The centre piece: a box whose top and bottom are one sub-mesh and sides another, each with
    // its own material, turning on a drum so its shadow moves over the floor.
    engine::MeshPtr crate = engine::MakeBox({1.6f, 1.6f, 1.6f});
    {
        const auto all = crate->Triangles(0);
        std::vector<std::int32_t> sides;
        std::vector<std::int32_t> caps;
        // MakeBox lists faces +x, -x, +y, -y, +z, -z, two triangles each.
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Six indices make a face, so indices 12 to 23 are +y and -y. Of the 36, 12 go to the
            // caps and 24 to the sides.
            const std::size_t face = i / 6;
            (face == 2 || face == 3 ? caps : sides).push_back(all[i]);
        }
        // Sub-mesh 0 is rewritten only after all its indices have been sorted. Sides stay first
        // and caps second, matching the order of the crate's two materials below.
        crate->SetTriangles(0, sides);
        crate->SetTriangles(1, caps);
    }
    AddShape(scene, "Drum", engine::MakeCylinder(1.3f, 0.5f, 32), {Flat(0.98f, 0.96f, 0.92f)},
             {0.0f, 0.25f, 0.0f});
    // The crate's underside is at 1.45 - 0.8 = 0.65, just clear of the drum's top at 0.5. Its
    // corners reach 1.13 from the axis, inside the drum's radius of 1.3, so they stay over it
    // while turning.
    engine::SceneObject& crateObject = AddShape(
        scene, "Crate", crate, {Flat(1.0f, 0.55f, 0.35f), Flat(1.0f, 0.85f, 0.40f)}, {0.0f, 1.45f, 0.0f});
    crateObject.SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
    crateObject.AddComponent<ShowcaseSpinner>();

    // Every primitive in a row behind and beside it.
    AddShape(scene, "Sphere", engine::MakeSphere(0.7f), {Flat(0.36f, 0.62f, 0.98f)}, {-2.9f, 0.7f, -1.2f});
    // Like its neighbours, it is placed at half its height so that it stands on the floor: 1.8
    // high, centred at 0.9. Change the two together.
    AddShape(scene, "Capsule", engine::MakeCapsule(0.45f, 1.8f), {Flat(0.62f, 0.45f, 0.95f)},
             {2.8f, 0.9f, -1.0f});
    AddShape(scene, "Cylinder", engine::MakeCylinder(0.5f, 1.4f), {Flat(0.30f, 0.80f, 0.72f)},
             {-1.6f, 0.7f, -3.6f});
    auto checker = std::make_shared<engine::Material>();
    checker->image = MakeChecker();
    AddShape(scene, "Textured Box", engine::MakeBox(glm::vec3(1.1f)), {checker}, {1.7f, 0.55f, -3.8f})
        .SetLocalEulerAngles({0.0f, 35.0f, 0.0f});
    AddShape(scene, "Glass", engine::MakeSphere(0.55f),
             {engine::MakeMaterial({0.75f, 0.95f, 1.0f, 0.45f}, true)}, {1.6f, 0.55f, 1.9f});
    AddShape(scene, "Pebble", engine::MakeSphere(0.35f, 8, 6), {Flat(0.98f, 0.75f, 0.80f)},
             {-1.9f, 0.35f, 1.9f});

    engine::SceneObject& fountain = scene.CreateObject("Confetti Fountain");
    // Just above the crate's top at 2.25, so the bursts start clear of it.
    fountain.SetLocalPosition({0.0f, 2.4f, 0.0f});
    fountain.AddComponent<ShowcaseFountain>();

    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    // MakeChecker makes a new image on each call, so this picture is separate from the textured
    // box's.
    canvas.AddComponent<ShowcaseQuads>()._picture = MakeChecker();
    // Text in several scripts, tinted pictures, a button and a text field.
    AddUiShowcase(scene);
}
