#include "scenes/IcePlatformTemplate.h"

#include "arena/BrokenIceBuilder.h"
#include "arena/IcePlatform.h"
#include "arena/MeshSlice.h"
#include "arena/ShardSinker.h"
#include "engine/core/Engine.h"
#include "engine/core/EulerAngles.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

using engine::Colour;

// The floe: an irregular convex nine-sided slab about 2.3 across, its top at the contestant's
// feet and most of its thickness under the water.
constexpr int SlabCorners = 9;
constexpr float SlabRadius = 1.15f;
constexpr float SlabThickness = 0.42f;
// Each corner's radius as a share of SlabRadius: uneven enough to read as ice, mild enough to
// stay convex.
constexpr std::array<float, SlabCorners> CornerReach = {1.0f,  0.93f, 1.04f, 0.96f, 0.9f,
                                                        1.02f, 0.95f, 1.05f, 0.92f};
// Six generations of one pass each: 64 pieces. One pass per generation, since a second pass
// draws its point from a box stretched to the slab's middle and often misses the part.
constexpr int ShardPasses = 1;
constexpr int ShardGenerations = 6;
// The copy that is cut is modelled ten times larger and scaled back by its object: the slicer
// widens each part's box by 0.25 mesh units before drawing a plane's point in it, and at this
// scale that margin is small beside a shard, so few planes miss (about 40 of the 64 pieces hold
// ice, against 16 at full scale).
constexpr float CutScale = 10.0f;

const Colour FrostTop{0.93f, 0.97f, 1.0f, 1.0f};
const Colour IceSide{0.52f, 0.78f, 0.95f, 1.0f};

// Sub-mesh 0 the frosted top, sub-mesh 1 the clear sides and bottom; each face has corners of
// its own so the slab reads as cut crystal.
engine::MeshPtr MakeSlabMesh(float scale) {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::int32_t> top;
    std::vector<std::int32_t> rest;
    const auto add = [&](glm::vec3 p, glm::vec3 n, glm::vec2 t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<std::int32_t>(vertices.size() - 1);
    };
    // A triangle turned to face along facing.
    const auto face = [&](std::vector<std::int32_t>& list, std::int32_t a, std::int32_t b, std::int32_t c,
                          glm::vec3 facing) {
        const glm::vec3 pa = vertices[static_cast<std::size_t>(a)];
        const glm::vec3 turn = glm::cross(vertices[static_cast<std::size_t>(b)] - pa,
                                          vertices[static_cast<std::size_t>(c)] - pa);
        if (glm::dot(turn, facing) >= 0.0f) {
            list.insert(list.end(), {a, b, c});
        } else {
            list.insert(list.end(), {a, c, b});
        }
    };
    std::array<glm::vec2, SlabCorners> ring{};
    for (int i = 0; i < SlabCorners; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SlabCorners;
        const float r = SlabRadius * CornerReach[static_cast<std::size_t>(i)];
        ring[static_cast<std::size_t>(i)] = scale * glm::vec2(r * std::cos(angle), r * std::sin(angle));
    }
    const float high = scale * IceSlabTop;
    const float low = scale * (IceSlabTop - SlabThickness);
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const auto planar = [scale](glm::vec2 p) { return glm::vec2(0.5f, 0.5f) + p * (0.4f / scale); };
    const std::int32_t topCentre = add({0.0f, high, 0.0f}, up, {0.5f, 0.5f});
    const std::int32_t bottomCentre = add({0.0f, low, 0.0f}, -up, {0.5f, 0.5f});
    for (int i = 0; i < SlabCorners; ++i) {
        const glm::vec2 a = ring[static_cast<std::size_t>(i)];
        const glm::vec2 b = ring[static_cast<std::size_t>((i + 1) % SlabCorners)];
        face(top, topCentre, add({a.x, high, a.y}, up, planar(a)), add({b.x, high, b.y}, up, planar(b)), up);
        face(rest, bottomCentre, add({a.x, low, a.y}, -up, planar(a)), add({b.x, low, b.y}, -up, planar(b)),
             -up);
        // The side's outward normal: square to the edge, away from the middle.
        glm::vec2 out = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
        if (glm::dot(out, a + b) < 0.0f) {
            out = -out;
        }
        const glm::vec3 n{out.x, 0.0f, out.y};
        const float u0 = static_cast<float>(i) / SlabCorners;
        const float u1 = static_cast<float>(i + 1) / SlabCorners;
        const std::int32_t sa = add({a.x, high, a.y}, n, {u0, 1.0f});
        const std::int32_t sb = add({b.x, high, b.y}, n, {u1, 1.0f});
        const std::int32_t sc = add({b.x, low, b.y}, n, {u1, 0.0f});
        const std::int32_t sd = add({a.x, low, a.y}, n, {u0, 0.0f});
        face(rest, sa, sb, sc, n);
        face(rest, sa, sc, sd, n);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(0, std::move(top));
    mesh->SetTriangles(1, std::move(rest));
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<engine::MaterialPtr> SlabMaterials() {
    return {engine::MakeMaterial(FrostTop), engine::MakeMaterial(IceSide)};
}

engine::SceneObject& BuildIcePlatform(engine::Scene& scene) {
    // The intact slab and the copy that is cut share the materials.
    const std::vector<engine::MaterialPtr> materials = SlabMaterials();

    engine::SceneObject& root = scene.CreateObject(IcePlatformTemplateName);
    root.AddComponent<engine::MeshFilter>().SetMesh(MakeSlabMesh(1.0f));
    root.AddComponent<engine::MeshRenderer>().materials = materials;
    // No collider on the intact slab: the contestant stands by its own kinematic body until it
    // falls, and must then drop through where the slab was.
    auto& platform = root.AddComponent<IcePlatform>();
    platform.waterSplash = scene.GetEngine().GetTemplates().FindOrNull(WaterSplashTemplateName);

    engine::SceneObject& broken = scene.CreateObject("BrokenIce", &root);
    broken.SetActive(false);
    platform._brokenIcePlatform = broken;
    broken.AddComponent<ShardSinker>()._waterLevel = IceWaterLevel;

    // The slab is cut here, in an active folder, so that every generation is cut in the load
    // frame; the builder then moves the last generation under the broken ice as dynamic shards.
    engine::SceneObject& pieces = scene.CreateObject("IcePieces", &root);
    engine::SceneObject& toCut = scene.CreateObject("IceToCut", &pieces);
    toCut.SetLocalScale(glm::vec3(1.0f / CutScale));
    toCut.AddComponent<engine::MeshFilter>().SetMesh(MakeSlabMesh(CutScale));
    toCut.AddComponent<engine::MeshRenderer>().materials = materials;
    auto& slicer = toCut.AddComponent<MeshSlice>();
    slicer.CutCascades = ShardPasses;
    slicer.DivideCount = ShardGenerations;
    slicer.IcePlatform = platform;
    slicer._parentFolder = pieces;

    auto& builder = root.AddComponent<BrokenIceBuilder>();
    builder._pieceFolder = pieces;
    builder._brokenIce = broken;
    return root;
}

// The splash rises however the platform turns it: the effect's own axis is the one that the
// platform's 90° turn about x brings upright.
engine::ParticleSettings SplashSettings(int count, float minSpeed, float maxSpeed, float spread, float size,
                                        float lifetime) {
    engine::ParticleSettings s;
    s.burstCount = count;
    s.minSpeed = minSpeed;
    s.maxSpeed = maxSpeed;
    s.spreadDegrees = spread;
    s.axis = glm::inverse(engine::QuatFromEuler({90.0f, 0.0f, 0.0f})) * glm::vec3(0.0f, 1.0f, 0.0f);
    s.minLifetimeSeconds = lifetime * 0.6f;
    s.maxLifetimeSeconds = lifetime;
    s.drag = 0.8f;
    s.startColour = {0.96f, 0.99f, 1.0f, 1.0f};
    s.endColour = {0.62f, 0.84f, 0.97f, 0.0f};
    s.startSize = size;
    s.endSize = size * 0.35f;
    return s;
}

engine::SceneObject& BuildWaterSplash(engine::Scene& scene) {
    // A tall column of spray, and a low crown of heavier drops around it that dies first.
    engine::SceneObject& root = scene.CreateObject(WaterSplashTemplateName);
    root.AddComponent<engine::ParticleEffect>().settings = SplashSettings(90, 4.5f, 8.5f, 16.0f, 0.42f, 1.4f);
    engine::SceneObject& crown = scene.CreateObject("Crown", &root);
    crown.AddComponent<engine::ParticleEffect>().settings =
        SplashSettings(70, 2.5f, 4.5f, 70.0f, 0.32f, 1.0f);
    return root;
}

// Springs its platform once, after a wait, and lets the body on it fall.
class IceShowcaseTrigger : public engine::Component {
public:
    engine::WeakRef<IcePlatform> _platform;
    engine::WeakRef<engine::RigidBody> _body;
    float _delaySeconds = 1.0f;

protected:
    void OnFirstFrame() override { INVOKE(Spring, _delaySeconds); }

private:
    void Spring() {
        if (IcePlatform* platform = _platform.Get()) {
            platform->ActivatePlatform();
        }
        if (engine::RigidBody* body = _body.Get()) {
            body->SetKinematic(false);
        }
    }
};

void BuildIceShowcase(engine::Scene& scene) {
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0.0f, 3.6f, 7.5f});
    cameraObject.SetLocalEulerAngles({-22.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfViewDegrees = 50.0f;
    camera.clearTop = {0.62f, 0.78f, 0.92f, 1.0f};
    camera.clearBottom = {0.92f, 0.95f, 0.98f, 1.0f};
    engine::SceneObject& sun = scene.CreateObject("Sun");
    sun.SetLocalEulerAngles({-40.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::SunLight>();

    engine::SceneObject& water = scene.CreateObject("Water");
    water.SetLocalPosition({0.0f, IceWaterLevel, 0.0f});
    water.AddComponent<engine::MeshFilter>().SetMesh(engine::MakePlane(200.0f, 200.0f));
    water.AddComponent<engine::MeshRenderer>().materials = {
        engine::MakeMaterial({0.16f, 0.38f, 0.52f, 1.0f})};
    engine::SceneObject& bottom = scene.CreateObject("LakeBottom");
    bottom.SetLocalPosition({0.0f, -4.0f, 0.0f});
    bottom.AddComponent<engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});

    const engine::ObjectTemplate* iceTemplate =
        scene.GetEngine().GetTemplates().FindOrNull(IcePlatformTemplateName);
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    IcePlatform* sprung = nullptr;
    for (int i = -1; i <= 1; ++i) {
        engine::SceneObject& platform =
            scene.Instantiate(*iceTemplate, nullptr, {static_cast<float>(i) * 3.0f, 0.0f, 0.0f}, upright);
        platform.SetName("Ice" + std::to_string(i + 1));
        if (i == 0) {
            sprung = platform.GetComponent<IcePlatform>();
        }
    }
    // A stand-in contestant: a dynamic capsule on the middle slab.
    engine::SceneObject& body = scene.CreateObject("Body");
    body.SetLocalPosition({0.0f, IceSlabTop + 0.9f, 0.0f});
    body.AddComponent<engine::MeshFilter>().SetMesh(engine::MakeCapsule(0.45f, 1.8f));
    body.AddComponent<engine::MeshRenderer>().materials = {engine::MakeMaterial({0.95f, 0.45f, 0.30f, 1.0f})};
    auto& capsule = body.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.45f);
    capsule.SetHeight(1.8f);
    auto& rigid = body.AddComponent<engine::RigidBody>();
    rigid.SetKinematic(true);
    rigid.SetConstraints(engine::FreezeRotation);

    auto& trigger = scene.CreateObject("Trigger").AddComponent<IceShowcaseTrigger>();
    trigger._platform = sprung;
    trigger._body = rigid;
}

} // namespace

void RegisterIcePlatformTemplate(engine::Engine& engine) {
    engine.GetTemplates().Register(WaterSplashTemplateName, BuildWaterSplash);
    engine.GetTemplates().Register(IcePlatformTemplateName, BuildIcePlatform);
    engine.Scenes().Register(IceShowcaseSceneName, BuildIceShowcase);
}
