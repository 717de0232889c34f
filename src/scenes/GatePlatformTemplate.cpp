#include "scenes/GatePlatformTemplate.h"

#include "arena/GatePlatform.h"
#include "arena/PlatformManager.h"
#include "contestants/FlagManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"
#include "engine/ui/UiSystem.h"
#include "scenes/ArenaKit.h"
#include "scenes/GameFlags.h"
#include "scenes/TurnTemplates.h"

namespace {

using engine::Colour;

using arena_kit::Block;

// The trapdoor's measures: a 2.4 x 2.4 floor of two 1.2-wide halves, sunk 0.3 into a rim 0.5
// high; each half slides 1.2 outwards, under the rim's side, leaving the whole opening free.
constexpr float HalfWidth = 1.2f;
constexpr float FloorDepth = 2.4f;
constexpr float FloorThickness = 0.2f;
constexpr float RimTop = 0.5f;
constexpr float PitDepth = 3.0f;

engine::SceneObject& BuildGatePlatform(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject(GatePlatformTemplateName);
    const Colour rim{0.20f, 0.78f, 0.86f, 1.0f};
    // Dark, so the drop reads as a drop: a bright wall looked like a floor a step down.
    const Colour pit{0.20f, 0.13f, 0.26f, 1.0f};
    const Colour pitFloor{0.07f, 0.05f, 0.10f, 1.0f};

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

// Plays the showcase again from the start once every gate has dropped its contestant, before any
// gate asks for a next turn that no match is there to give.
class GateShowcaseLoop : public engine::Component {
public:
    float _restartSeconds = 4.5f;

protected:
    void OnFirstFrame() override { INVOKE(Restart, _restartSeconds); }

private:
    void Restart() { GetEngine().Fader().FadeToScene(GateShowcaseSceneName, 1.0f, {0.0f, 0.0f, 0.0f, 1.0f}); }
};

// The arena builder at work on gates: a 3 x 3 grid of them with an opponent on each, all sprung
// one per frame from 2 s on.
void BuildGateShowcase(engine::Scene& scene) {
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({6.0f, 23.0f, 25.0f});
    cameraObject.SetLocalEulerAngles({-50.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfViewDegrees = 50.0f;
    camera.farPlane = 120.0f;
    engine::SceneObject& sun = scene.CreateObject("Sun");
    sun.SetLocalEulerAngles({-55.0f, -35.0f, 0.0f});
    sun.AddComponent<engine::SunLight>();
    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLocalPosition({6.0f, -PitDepth - 0.2f, 6.0f});
    ground.AddComponent<engine::MeshFilter>().SetMesh(engine::MakePlane(200.0f, 200.0f));
    ground.AddComponent<engine::MeshRenderer>().materials = {
        engine::MakeMaterial({0.64f, 0.86f, 0.54f, 1.0f})};

    // The opponents take their flags at creation.
    scene.CreateObject("FlagManager").AddComponent<FlagManager>()._flags = GameFlags();
    const engine::Templates& templates = scene.GetEngine().GetTemplates();
    auto& builder = scene.CreateObject("PlatformManager").AddComponent<PlatformManager>();
    builder._platformTemplate = templates.FindOrNull(GatePlatformTemplateName);
    builder._aiTemplate = templates.FindOrNull(OpponentContestantTemplate);
    scene.CreateObject("Loop").AddComponent<GateShowcaseLoop>();
}

} // namespace

void RegisterGatePlatformTemplate(engine::Engine& engine) {
    engine.GetTemplates().Register(GatePlatformTemplateName, BuildGatePlatform);
    engine.Scenes().Register(GateShowcaseSceneName, BuildGateShowcase);
}
