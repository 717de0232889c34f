#include "scenes/CatapulPlatformTemplate.h"

#include "arena/CatapulPlatform.h"
#include "arena/CatapultMast.h"
#include "arena/RopeGenerator.h"
#include "arena/TransformBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/EulerAngles.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "scenes/ArenaKit.h"
#include "scenes/MeshBuilder.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace {

using engine::Colour;
using engine::SceneObject;

// The catapult is laid out in its own frame, where the arm swings in the x-y plane towards +x and
// its Euler Z angle is its tilt from upright. The frame is turned so that +x points away from the
// camera and a little to the right: the arm shows its length from the front, and the flight bends
// sideways on screen instead of only shrinking into the distance. The contestant stands at the
// frame's origin, on the cup.
constexpr float FrameYawDegrees = 75.0f;

// The arm from the axle to the middle of the cup, and its thickness.
constexpr float ArmLength = 2.4f;
constexpr float ArmThickness = 0.24f;
// At rest the arm leans a little past level towards the camera, the cup at the contestant's feet;
// the swing ends at the target tilt, which sends the body off some 25° above the horizon: a flat
// arc stays in the camera's view from the launch to the landing.
constexpr float RestTiltDegrees = 95.0f;
constexpr float TargetTiltDegrees = 47.0f;
// Fast enough that the body leaves at about 12 m/s and lands some 14 m away.
constexpr float SwingDegreesPerSecond = 280.0f;
constexpr glm::vec3 CupSize{0.9f, 0.12f, 0.9f};
// Half the gap between the frame's two sides, and their timber.
constexpr float SideOffset = 0.55f;
constexpr float Timber = 0.16f;
// The rope ties the arm down to a stake: it hangs from this far along the arm.
constexpr float RopeTieAlongArm = 0.55f;
constexpr std::int32_t RopeLength = 1;
constexpr float RopeLinkSpacing = 0.21f;
constexpr float RopeRadius = 0.045f;

const Colour Wood{0.72f, 0.48f, 0.28f, 1.0f};
const Colour DarkWood{0.50f, 0.32f, 0.20f, 1.0f};
const Colour Iron{0.36f, 0.36f, 0.40f, 1.0f};
const Colour RopeColour{0.90f, 0.78f, 0.52f, 1.0f};
// Teal, so nothing on the catapult is mistaken for a contestant in warm colours.
const Colour CupColour{0.18f, 0.62f, 0.68f, 1.0f};

glm::vec3 ArmDirection(float tiltDegrees) {
    const float r = glm::radians(tiltDegrees);
    return {-std::sin(r), std::cos(r), 0.0f};
}

SceneObject& Drawn(engine::Scene& scene, SceneObject& parent, const char* name, engine::MeshPtr mesh,
                   Colour colour) {
    return arena_kit::Shape(scene, &parent, name, std::move(mesh), colour, glm::vec3(0.0f));
}

SceneObject& BuildRopeLink(engine::Scene& scene) {
    SceneObject& link = scene.CreateObject("RopeLink");
    SceneObject& visual = Drawn(scene, link, "RopeLinkVisual",
                                engine::MakeCylinder(RopeRadius, RopeLinkSpacing + 0.02f, 6), RopeColour);
    visual.GetComponent<engine::MeshRenderer>()->castShadows = false;
    // Light and still until the arm lets it go; no collider, so it never snags on the frame.
    auto& body = link.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetMass(0.15f);
    body.SetDrag(0.2f);
    body.SetAngularDrag(0.6f);
    auto& hinge = link.AddComponent<engine::HingeJoint>();
    // At the joint with the link below, swinging in the plane of the catapult's throw.
    hinge.SetAnchor({0.0f, -0.5f * RopeLinkSpacing, 0.0f});
    hinge.SetAxis({1.0f, 0.0f, 0.0f});
    return link;
}

// The frame's fixed timber: two side rails on the ground, two posts to the axle on each side
// braced from behind, and two cross beams, in one mesh.
engine::MeshPtr FrameMesh(glm::vec3 pivot) {
    const float ground = CatapultFootingY;
    const float postHeight = pivot.y - ground;
    const float railFront = -0.9f;
    const float railBack = pivot.x + 1.0f;
    const float railLength = railBack - railFront;
    MeshBuilder frame;
    for (const float side : {-SideOffset, SideOffset}) {
        frame.Add(*engine::MakeBox({railLength, Timber, Timber}),
                  {(railFront + railBack) * 0.5f, ground + Timber * 0.5f, side});
        frame.Add(*engine::MakeBox({Timber, postHeight, Timber}),
                  {pivot.x, ground + postHeight * 0.5f, side});
        // A brace from the back of the rail to the top of the post.
        const glm::vec2 from{railBack - 0.1f, ground + Timber};
        const glm::vec2 to{pivot.x + 0.05f, pivot.y - 0.1f};
        const glm::vec2 span = to - from;
        const float length = glm::length(span);
        frame.Add(*engine::MakeBox({Timber * 0.8f, length, Timber * 0.8f}),
                  {(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, side},
                  glm::angleAxis(std::atan2(-span.x, span.y), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    for (const float x : {railFront + 0.2f, railBack - 0.2f}) {
        frame.Add(*engine::MakeBox({Timber, Timber, 2.0f * SideOffset + Timber}),
                  {x, ground + Timber * 1.5f, 0.0f});
    }
    return frame.Build();
}

// A ratchet wheel beside the axle: a rim and two spokes, so its turning shows.
engine::MeshPtr WheelMesh() {
    const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    MeshBuilder wheel;
    wheel.Add(*engine::MakeCylinder(0.32f, 0.06f, 10), glm::vec3(0.0f), flat);
    for (const float degrees : {0.0f, 90.0f}) {
        wheel.Add(*engine::MakeBox({0.74f, 0.08f, 0.1f}), {0.0f, 0.0f, 0.02f},
                  glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    return wheel.Build();
}

SceneObject& BuildCatapulPlatform(engine::Scene& scene) {
    SceneObject& root = scene.CreateObject(CatapulPlatformTemplateName);
    SceneObject& frame = scene.CreateObject("Frame", &root);
    frame.SetLocalEulerAngles({0.0f, FrameYawDegrees, 0.0f});

    const glm::vec3 cup{0.0f, -CupSize.y * 0.5f, 0.0f};
    const glm::vec3 pivotAt = cup - ArmLength * ArmDirection(RestTiltDegrees);
    Drawn(scene, frame, "FrameTimber", FrameMesh(pivotAt), Wood);
    SceneObject& pivot =
        Drawn(scene, frame, "Axle", engine::MakeCylinder(0.09f, 2.0f * SideOffset + 0.3f, 8), Iron);
    pivot.SetLocalPosition(pivotAt);
    pivot.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});

    // The arm turns about the axle, so its origin is there and it reaches up its own y axis.
    SceneObject& arm = scene.CreateObject("Arm", &frame);
    arm.SetLocalPosition(pivotAt);
    arm.SetLocalEulerAngles({0.0f, 0.0f, RestTiltDegrees});
    SceneObject& beam =
        Drawn(scene, arm, "Beam", engine::MakeBox({ArmThickness, ArmLength, ArmThickness}), Wood);
    beam.SetLocalPosition({0.0f, ArmLength * 0.5f, 0.0f});
    SceneObject& seat = Drawn(scene, arm, "Cup", engine::MakeBox(CupSize), CupColour);
    seat.SetLocalPosition({0.0f, ArmLength, 0.0f});
    // Level while the arm rests, so the contestant stands on it.
    seat.SetLocalEulerAngles({0.0f, 0.0f, -RestTiltDegrees});
    // Kinematic with no collider: it carries the body by its joint and touches nothing.
    arm.AddComponent<engine::RigidBody>().SetKinematic(true);
    auto& joint = arm.AddComponent<engine::FixedJoint>();

    // The rope is built here, with the template, because the arm collects its links when it is
    // created, before any rope generator's first frame; it hangs from under the beam to a stake.
    SceneObject& rope = scene.CreateObject("Rope", &arm);
    const glm::vec3 tie = pivotAt + RopeTieAlongArm * ArmLength * ArmDirection(RestTiltDegrees) -
                          glm::vec3(0.0f, ArmThickness * 0.5f, 0.0f);
    const float ropeDrop =
        RopeLinkSpacing * static_cast<float>(RopeGenerator::LinkCount(RopeLength, RopeLinkSpacing));
    rope.SetPosition(frame.LocalToWorld() * glm::vec4(tie - glm::vec3(0.0f, ropeDrop, 0.0f), 1.0f));
    const engine::ObjectTemplate* link = scene.GetEngine().GetTemplates().FindOrNull(RopeLinkTemplateName);
    if (link != nullptr) {
        RopeGenerator::SpawnInto(rope, *link, RopeLength, RopeLinkSpacing);
    }
    // The links stand aligned with the world; their hinges turn about the arm's axle.
    const glm::vec3 axle = frame.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    for (engine::HingeJoint* hinge : rope.GetComponentsInChildren<engine::HingeJoint>(true)) {
        hinge->SetAxis(axle);
    }
    const float stakeTop = tie.y - ropeDrop + 0.5f * RopeLinkSpacing;
    SceneObject& stake =
        Drawn(scene, frame, "Stake", engine::MakeBox({0.1f, stakeTop - CatapultFootingY, 0.1f}), DarkWood);
    stake.SetLocalPosition({tie.x, (stakeTop + CatapultFootingY) * 0.5f, 0.0f});

    auto& mast = arm.AddComponent<CatapultMast>();
    mast._speed = SwingDegreesPerSecond;
    mast._targetAngle = TargetTiltDegrees;
    mast._rotationPoint = pivot;
    mast._rope = rope;

    // The ratchet wheel turns with the arm without hanging from it.
    SceneObject& wheel = Drawn(scene, frame, "Ratchet", WheelMesh(), DarkWood);
    wheel.SetLocalPosition(pivotAt + glm::vec3(0.0f, 0.0f, SideOffset + 0.16f));
    auto& binder = wheel.AddComponent<TransformBinder>();
    binder.TargetTransform = arm;
    binder.MainTransform = wheel;

    auto& platform = root.AddComponent<CatapulPlatform>();
    platform._catapulMast = mast;
    platform._connectionPoint = joint;
    return root;
}

} // namespace

void RegisterCatapulPlatformTemplate(engine::Engine& engine) {
    engine.GetTemplates().Register(RopeLinkTemplateName, BuildRopeLink);
    engine.GetTemplates().Register(CatapulPlatformTemplateName, BuildCatapulPlatform);
}
