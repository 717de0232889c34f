/*
 * Assembles a contestant as a ragdoll of six bodies under one root: the torso first, then the head
 * and limbs jointed to it. Builder::Part makes each body with its collider and lists a separate
 * visual child in the result; Limb adds a hinge to that. No meshes are made here:
 * BuildDressedContestant adds them from the listed looks. Object names and joint positions are
 * shared with the pose animation, whose paths and pivots repeat them, so change both together.
 */
#include "scenes/ContestantBody.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace {

using engine::Colour;
using engine::SceneObject;

// Sizes in units: a rounded torso with a big head and short limbs.
constexpr float BodyRadius = 0.35f;
constexpr float BodyHeight = 0.9f;
// The torso spans 0.4 to 1.3, overlapping the head's underside at 1.27 and the legs' tops at 0.48,
// so no gaps show.
constexpr float BodyCentreY = 0.85f;
constexpr float HeadRadius = 0.28f;
constexpr float HeadCentreY = 1.55f;
constexpr float ArmRadius = 0.1f;
constexpr float ArmLength = 0.55f;
// Torso radius plus arm radius is 0.45, so the arms hang 0.01 clear of the body.
constexpr float ArmOffsetX = 0.46f;
constexpr float ArmCentreY = 0.9f;
constexpr float LegRadius = 0.12f;
constexpr float LegLength = 0.48f;
constexpr float LegOffsetX = 0.17f;
// Half the leg's length, which puts the soles at the root's origin.
constexpr float LegCentreY = 0.24f;

// Holds references only, so it must not outlive the result it fills.
struct Builder {
    engine::Scene& scene;
    SceneObject& root;
    ContestantBody& result;

    // The look sizes the collider too, its x being the diameter. Any shape but a sphere gets a
    // capsule.
    engine::RigidBody& Part(const std::string& name, glm::vec3 position, float mass, PartLook look) {
        SceneObject& part = scene.CreateObject(name, &root);
        part.SetLocalPosition(position);
        if (look.shape == PartShape::Sphere) {
            part.AddComponent<engine::SphereCollider>().SetRadius(look.size.x * 0.5f);
        } else {
            auto& capsule = part.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(look.size.x * 0.5f);
            capsule.SetHeight(look.size.y);
        }
        auto& body = part.AddComponent<engine::RigidBody>();
        body.SetMass(mass);
        body.SetKinematic(true);
        // Enough damping that a fallen figure settles instead of rocking on.
        body.SetDrag(0.05f);
        body.SetAngularDrag(0.3f);
        Visual(part, name + "Visual", glm::vec3(0.0f), look);
        return body;
    }

    void Visual(SceneObject& part, const std::string& name, glm::vec3 position, PartLook look) {
        SceneObject& visual = scene.CreateObject(name, &part);
        visual.SetLocalPosition(position);
        result.visuals.push_back({&visual, look});
    }

    // The hinge sits at the centre of the limb's upper cap, one radius below the tip: for an arm
    // 0.275 - 0.1 = 0.175 above its centre, the pivot the poses use.
    void Limb(const std::string& name, glm::vec3 position, float mass, float radius, float length,
              Colour colour, engine::RigidBody& torso, float minDegrees, float maxDegrees) {
        engine::RigidBody& limb =
            Part(name, position, mass,
                 {PartShape::Capsule, glm::vec3(2.0f * radius, length, 2.0f * radius), colour});
        auto& hinge = limb.Object().AddComponent<engine::HingeJoint>();
        // Shoulder or hip: the top of the limb, swinging forwards and backwards.
        hinge.SetAnchor(glm::vec3(0.0f, 0.5f * length - radius, 0.0f));
        hinge.SetAxis(glm::vec3(1.0f, 0.0f, 0.0f));
        hinge.SetLimits(minDegrees, maxDegrees);
        hinge.SetConnectedBody(&torso);
    }
};

} // namespace

ContestantBody ContestantBody::Build(engine::Scene& scene, SceneObject* parent, glm::vec3 position,
                                     const ContestantColours& colours) {
    engine::Scene::Assembly assembly(scene);
    ContestantBody result;
    SceneObject& root = scene.CreateObject("Contestant", parent);
    root.SetLocalPosition(position);
    result.root = &root;
    Builder builder{scene, root, result};

    engine::RigidBody& torso = builder.Part(
        "Body", {0.0f, BodyCentreY, 0.0f}, 3.0f,
        {PartShape::Capsule, glm::vec3(2.0f * BodyRadius, BodyHeight, 2.0f * BodyRadius), colours.body});
    result.mainBody = &torso;

    engine::RigidBody& head = builder.Part("Head", {0.0f, HeadCentreY, 0.0f}, 1.0f,
                                           {PartShape::Sphere, glm::vec3(2.0f * HeadRadius), colours.skin});
    head.Object().AddComponent<engine::FixedJoint>().SetConnectedBody(&torso);
    const PartLook eye{PartShape::Sphere, glm::vec3(0.07f), colours.eyes};
    // This offset lies about 0.28 from the head's centre, the head's own radius, so each eye is
    // half sunk into the surface. Eyes are visuals only, without collider or body.
    builder.Visual(head.Object(), "EyeLeftVisual", {-0.1f, 0.05f, HeadRadius * 0.92f}, eye);
    builder.Visual(head.Object(), "EyeRightVisual", {0.1f, 0.05f, HeadRadius * 0.92f}, eye);

    builder.Limb("ArmLeft", {-ArmOffsetX, ArmCentreY, 0.0f}, 0.4f, ArmRadius, ArmLength, colours.skin, torso,
                 -150.0f, 150.0f);
    builder.Limb("ArmRight", {ArmOffsetX, ArmCentreY, 0.0f}, 0.4f, ArmRadius, ArmLength, colours.skin, torso,
                 -150.0f, 150.0f);
    // Legs swing less far than arms, 80 degrees each way against 150.
    builder.Limb("LegLeft", {-LegOffsetX, LegCentreY, 0.0f}, 0.6f, LegRadius, LegLength, colours.legs, torso,
                 -80.0f, 80.0f);
    builder.Limb("LegRight", {LegOffsetX, LegCentreY, 0.0f}, 0.6f, LegRadius, LegLength, colours.legs, torso,
                 -80.0f, 80.0f);
    return result;
}
