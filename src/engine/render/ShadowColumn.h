#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace engine {

class Mesh;

// Where the shadow of a moving caster can fall: down the sun's rays from its box, as far as the
// first still floors that cover the rays wholly (everything under them is in their shadow
// already, so the caster changes nothing there) or the lowest thing in view the rays reach.
// All in world units (metres), y up.

// A mesh's top when upward faces at the top of its box cover a convex outline wholly (a slab, a
// floe, a plane): the outline counter-clockwise from above, in the mesh's x and z (empty when
// they do not), its height, and the bottom of the slab the same outline closes underneath (what
// lies within is hidden; the top's own height when nothing does).
struct FloorShape {
    std::vector<glm::vec2> outline;
    float top = 0.0f;
    float bottom = 0.0f;
};
FloorShape MeshFloorShape(const Mesh& mesh);

// A still, opaque mesh with a floor shape, standing upright, as this frame has it.
struct ShadowFloor {
    const std::vector<glm::vec2>* outline = nullptr; // see FloorShape
    glm::mat4 floorToWorld{1.0f};                    // upright: y stays y; the outline is at y 0
    float top = 0.0f;                                // heights in the world
    float bottom = 0.0f;
    // In the shadow map: what its top (and slab) holds back from the sun is in its shadow.
    bool casts = true;
    // Seen from above with the eye over its outline: what lies under its top, within the
    // outline, is hidden (the eye's ray there passes through the top).
    bool hides = false;
};

// A box of something in view that could receive the shadow.
struct ShadowReceiver {
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
};

// Whether a point lies inside a convex outline (counter-clockwise from above), at least margin
// from each of its edges.
bool InsideOutline(const std::vector<glm::vec2>& outline, glm::vec2 point, float margin);

// What the floors keep a caster's rays from changing at each floor top: the floors' outlines
// carried down the sun's rays (and, for floors that hide, their outlines as they are). The same
// for every caster of a frame, so each height is worked out once, when first asked for. Holds on
// to floors, which must outlive it.
class ShadowFloorCuts {
public:
    ShadowFloorCuts(std::span<const ShadowFloor> floors, glm::vec3 light);
    // The floors' distinct tops, highest first.
    std::span<const float> Tops() const { return _tops; }
    // The convex outlines, counter-clockwise from above, in the floors' order.
    std::span<const std::vector<glm::vec2>> At(float h);

private:
    struct Level {
        float height = 0.0f;
        std::vector<std::vector<glm::vec2>> cuts;
    };
    std::span<const ShadowFloor> _floors;
    glm::vec3 _light;
    std::vector<float> _tops;
    std::vector<Level> _levels;
};

// The height the caster's rays must be followed down to. corners: the caster's box in the world;
// light: the sun's direction (pointing down); edge: how far the shadow's soft edge and the
// lookups reach past the caster, in metres; lowest: the bottom of everything in view.
float ShadowColumnBottom(const std::array<glm::vec3, 8>& corners, glm::vec3 light, float edge,
                         std::span<const ShadowFloor> floors, std::span<const ShadowReceiver> receivers,
                         float lowest);
// The same with the frame's floors already carried down (cuts made with the same light).
float ShadowColumnBottom(const std::array<glm::vec3, 8>& corners, glm::vec3 light, float edge,
                         ShadowFloorCuts& cuts, std::span<const ShadowReceiver> receivers, float lowest);

// The column's corners: the caster's box grown by edge, and where their rays reach bottom.
std::array<glm::vec3, 16> ShadowColumnCorners(const std::array<glm::vec3, 8>& corners, glm::vec3 light,
                                              float edge, float bottom);

} // namespace engine
