#include "scenes/GatePlatformTemplate.h"

#include "arena/GatePlatform.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"

namespace {

using engine::Colour;

// A box drawn in one flat colour with a collider of the same size; solid scenery unless a body
// is added.
engine::SceneObject& Block(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                           glm::vec3 centre, glm::vec3 size, Colour colour) {
    engine::SceneObject& object = scene.CreateObject(name, &parent);
    object.SetLocalPosition(centre);
    object.AddComponent<engine::MeshFilter>().SetMesh(engine::MakeBox(size));
    object.AddComponent<engine::MeshRenderer>().materials = {engine::MakeMaterial(colour)};
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
}

// The trapdoor's measures: a 2.4 x 2.4 floor of two 1.2-wide halves, sunk 0.3 into a rim 0.5
// high; each half slides 1.2 outwards, under the rim's side, leaving the whole opening free.
constexpr float HalfWidth = 1.2f;
constexpr float FloorDepth = 2.4f;
constexpr float FloorThickness = 0.2f;
constexpr float RimTop = 0.5f;
constexpr float PitDepth = 3.0f;

engine::SceneObject& BuildGatePlatform(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("GatePlatform");
    const Colour rim{0.20f, 0.78f, 0.86f, 1.0f};
    const Colour pit{0.98f, 0.46f, 0.62f, 1.0f};
    const Colour pitFloor{0.36f, 0.22f, 0.45f, 1.0f};

    // The rim: front and back bars full width, side bars over the slots the halves slide into.
    const float outer = 2.0f * HalfWidth + 2.0f * HalfWidth; // the opening plus both slots
    Block(scene, root, "RimFront", {0.0f, RimTop * 0.5f, FloorDepth * 0.5f + 0.3f}, {outer, RimTop, 0.6f},
          rim);
    Block(scene, root, "RimBack", {0.0f, RimTop * 0.5f, -FloorDepth * 0.5f - 0.3f}, {outer, RimTop, 0.6f},
          rim);
    const float slotTop = FloorThickness + 0.02f;
    for (float side : {-1.0f, 1.0f}) {
        Block(scene, root, side < 0.0f ? "RimLeft" : "RimRight",
              {side * (HalfWidth * 1.5f), (slotTop + RimTop) * 0.5f, 0.0f},
              {HalfWidth, RimTop - slotTop, FloorDepth}, rim);
    }
    // The pit below the opening: a column whose walls and bottom catch the body.
    const float wall = 0.2f;
    const float pitY = -PitDepth * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        Block(scene, root, side < 0.0f ? "PitLeft" : "PitRight",
              {side * (HalfWidth + wall * 0.5f), pitY, 0.0f}, {wall, PitDepth, FloorDepth}, pit);
        Block(scene, root, side < 0.0f ? "PitBack" : "PitFront",
              {0.0f, pitY, side * (FloorDepth * 0.5f + wall * 0.5f)},
              {2.0f * HalfWidth + 2.0f * wall, PitDepth, wall}, pit);
    }
    Block(scene, root, "PitBottom", {0.0f, -PitDepth - wall * 0.5f, 0.0f},
          {2.0f * HalfWidth + 2.0f * wall, wall, FloorDepth + 2.0f * wall}, pitFloor);

    // The halves. The one that slides towards +x lies on the +x side, so both move outwards.
    auto half = [&](const char* name, float side, Colour colour) -> engine::SceneObject& {
        engine::SceneObject& object =
            Block(scene, root, name, {side * HalfWidth * 0.5f, FloorThickness * 0.5f, 0.0f},
                  {HalfWidth - 0.02f, FloorThickness, FloorDepth}, colour);
        // Kinematic: they follow their object and push what stands on them.
        object.AddComponent<engine::RigidBody>().SetKinematic(true);
        return object;
    };
    auto& gate = root.AddComponent<GatePlatform>();
    gate._gateLeft = half("GateLeft", 1.0f, {1.0f, 0.82f, 0.20f, 1.0f});
    gate._gateRight = half("GateRight", -1.0f, {1.0f, 0.62f, 0.16f, 1.0f});
    gate._gateSpeed = 5.0f;
    gate._distance = HalfWidth;
    gate._acceleration = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    return root;
}

// Springs its platform once, after a wait.
class GateShowcaseTrigger : public engine::Component {
public:
    engine::WeakRef<GatePlatform> _platform;
    float _delaySeconds = 1.0f;

protected:
    void OnFirstFrame() override { INVOKE(Spring, _delaySeconds); }

private:
    void Spring() {
        if (GatePlatform* platform = _platform.Get()) {
            platform->ActivatePlatform();
        }
    }
};

void BuildGateShowcase(engine::Scene& scene) {
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0.0f, 5.5f, 11.0f});
    cameraObject.SetLocalEulerAngles({-24.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<engine::Camera>().fieldOfViewDegrees = 50.0f;
    engine::SceneObject& sun = scene.CreateObject("Sun");
    sun.SetLocalEulerAngles({-55.0f, -35.0f, 0.0f});
    sun.AddComponent<engine::SunLight>();
    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLocalPosition({0.0f, -PitDepth - 0.2f, 0.0f});
    ground.AddComponent<engine::MeshFilter>().SetMesh(engine::MakePlane(200.0f, 200.0f));
    ground.AddComponent<engine::MeshRenderer>().materials = {
        engine::MakeMaterial({0.64f, 0.86f, 0.54f, 1.0f})};

    const engine::ObjectTemplate* gateTemplate =
        scene.GetEngine().GetTemplates().FindOrNull(GatePlatformTemplateName);
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    GatePlatform* sprung = nullptr;
    for (int i = -1; i <= 1; ++i) {
        engine::SceneObject& platform =
            scene.Instantiate(*gateTemplate, nullptr, {static_cast<float>(i) * 5.2f, 0.0f, 0.0f}, upright);
        platform.SetName("Gate" + std::to_string(i + 1));
        if (i == 0) {
            sprung = platform.GetComponent<GatePlatform>();
        }
    }
    // A stand-in contestant: a dynamic capsule on the middle gate.
    engine::SceneObject& body = scene.CreateObject("Body");
    body.SetLocalPosition({0.0f, FloorThickness + 0.9f, 0.0f});
    body.AddComponent<engine::MeshFilter>().SetMesh(engine::MakeCapsule(0.45f, 1.8f));
    body.AddComponent<engine::MeshRenderer>().materials = {engine::MakeMaterial({0.55f, 0.40f, 0.95f, 1.0f})};
    auto& capsule = body.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.45f);
    capsule.SetHeight(1.8f);
    body.AddComponent<engine::RigidBody>().SetConstraints(engine::FreezeRotation);

    scene.CreateObject("Trigger").AddComponent<GateShowcaseTrigger>()._platform = sprung;
}

} // namespace

void RegisterGatePlatformTemplate(engine::Engine& engine) {
    engine.GetTemplates().Register(GatePlatformTemplateName, BuildGatePlatform);
    engine.Scenes().Register(GateShowcaseSceneName, BuildGateShowcase);
}
