#pragma once

#include "engine/core/Component.h"
#include "engine/core/Templates.h"

#include <cstdint>

namespace engine {
class SceneObject;
}

// Builds a hanging rope before its first frame: a vertical chain of link copies rising from the
// generator, each hinged to the link below it, the lowest without a joint, the top one frozen.
class RopeGenerator : public engine::Component {
public:
    // One link; must carry a rigid body and a hinge joint.
    const engine::ObjectTemplate* _ropeTemplate = nullptr;
    // The rope's length in world units (1 to 1000).
    std::int32_t _length = 1;
    // Vertical distance between link centres, in world units.
    float _partDistance = 0.21f;

    // More links than this are refused: a scene asking for them has a spacing near zero.
    static constexpr int MaxLinks = 5000;

    // length ÷ partDistance in single precision, truncated; 0 when that is not a count from 1 to
    // MaxLinks (a spacing of zero or less, a length below one spacing).
    static int LinkCount(std::int32_t length, float partDistance);
    // Builds the chain under generator as the rope generator does; returns the links made. Object
    // templates call it when a rope must exist before any creation step runs (a catapult's arm
    // collects its links at creation, before a generator's first frame).
    static int SpawnInto(engine::SceneObject& generator, const engine::ObjectTemplate& linkTemplate,
                         std::int32_t length, float partDistance);

protected:
    void OnFirstFrame() override { Spawn(); }

private:
    void Spawn();
};
