#pragma once

#include "engine/core/Colour.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class RigidBody;
class Scene;
class SceneObject;
} // namespace engine

// The primitive a body part is drawn with, centred on its visual object.
enum class PartShape { Box, Sphere, Capsule };

// How a part looks: its primitive, its full extents in local units (a capsule stands along y)
// and its flat colour.
struct PartLook {
    PartShape shape = PartShape::Sphere;
    glm::vec3 size{1.0f};
    engine::Colour colour;
};

// One drawn piece of a contestant: an object of its own that carries no physics, under the
// body part it belongs to, waiting for a mesh of the described look.
struct ContestantVisual {
    engine::SceneObject* object = nullptr;
    PartLook look;
};

// The colours a contestant is dressed in.
struct ContestantColours {
    engine::Colour body{0.95f, 0.45f, 0.30f};
    engine::Colour skin{1.0f, 0.85f, 0.70f};
    engine::Colour legs{0.25f, 0.35f, 0.70f};
    engine::Colour eyes{0.10f, 0.10f, 0.15f};
};

// A round, friendly contestant built of primitives: a body, a head, two arms and two legs, each
// a direct child of the root with a collider and a rigid body, jointed as a ragdoll (the head
// fixed to the body, the limbs hinged at shoulder and hip). Every part starts kinematic, so the
// figure stands until its bodies are handed to physics. The root stands on the ground at its
// origin, facing +z, about 1.85 units tall.
struct ContestantBody {
    engine::SceneObject* root = nullptr;
    // The torso: the part others are jointed to.
    engine::RigidBody* mainBody = nullptr;
    // Drawn pieces, named "<Part>Visual" (and "EyeLeftVisual", "EyeRightVisual" on the head).
    std::vector<ContestantVisual> visuals;

    // Builds the figure under parent (null: top level) at a local position; pointers are valid
    // within the calling frame (keep WeakRefs beyond it).
    static ContestantBody Build(engine::Scene& scene, engine::SceneObject* parent, glm::vec3 position,
                                const ContestantColours& colours = {});
};
