/*
 * Turns a rope length and a link spacing into a link count and stacks that many template copies
 * upward from the generator, tying each to the one made before it. Spawn checks the template and
 * logs a refused count, while the static SpawnInto logs nothing and reports a refusal only by
 * returning 0.
 */
#include "arena/RopeGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

int RopeGenerator::LinkCount(std::int32_t length, float partDistance) {
    // Written as a negation so that a NaN spacing is refused too.
    if (!(partDistance > 0.0f)) {
        return 0;
    }
    const float quotient = static_cast<float>(length) / partDistance;
    // Checked before the conversion: a float beyond int's range has no int value.
    if (!std::isfinite(quotient) || quotient < 1.0f || quotient >= static_cast<float>(MaxLinks + 1)) {
        return 0;
    }
    // The part of a spacing left over is dropped: length 1 at spacing 0.21 gives about 4.76, so 4
    // links, the top one 0.84 above the generator.
    return static_cast<int>(quotient);
}

int RopeGenerator::SpawnInto(engine::SceneObject& generator, const engine::ObjectTemplate& linkTemplate,
                             std::int32_t length, float partDistance) {
    const int n = LinkCount(length, partDistance);
    engine::Scene& scene = generator.GetScene();
    const glm::vec3 base = generator.Position();
    const glm::quat aligned(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 1; i <= n; ++i) {
        engine::SceneObject& link =
            scene.Instantiate(linkTemplate, &generator,
                              base + glm::vec3(0.0f, partDistance * static_cast<float>(i), 0.0f), aligned);
        // Counted after the new link has joined the children, so under an empty generator the
        // names run "1", "2", "3". Link "3" finds its lower neighbour below by the name "2", so no
        // other child may carry such a number.
        const std::size_t count = generator.Children().size();
        link.SetName(std::to_string(count));
        engine::HingeJoint* hinge = link.GetComponent<engine::HingeJoint>();
        if (i == 1) {
            // The lowest link hangs from the one above; it has nothing below to hold.
            if (hinge != nullptr) {
                link.RemoveComponent(*hinge);
            }
            continue;
        }
        // The frozen top link holds up the rope. It still goes on to the hinge step, which ties it
        // to the link below.
        if (i == n) {
            if (engine::RigidBody* body = link.GetComponent<engine::RigidBody>()) {
                body->SetConstraints(engine::FreezeAll);
            }
        }
        if (hinge != nullptr) {
            const engine::SceneObject* below = generator.FindChild(std::to_string(count - 1));
            hinge->SetConnectedBody(below != nullptr ? below->GetComponent<engine::RigidBody>() : nullptr);
        }
    }
    return n;
}

void RopeGenerator::Spawn() {
    if (_ropeTemplate == nullptr || !*_ropeTemplate) {
        GetEngine().GetLog().Error("Rope \"" + Object().Name() + "\" has no link template");
        return;
    }
    if (SpawnInto(Object(), *_ropeTemplate, _length, _partDistance) == 0) {
        GetEngine().GetLog().Error(
            "Rope \"" + Object().Name() + "\": a length of " + std::to_string(_length) + " at a spacing of " +
            std::to_string(_partDistance) + " makes no rope of 1 to " + std::to_string(MaxLinks) + " links");
    }
}
