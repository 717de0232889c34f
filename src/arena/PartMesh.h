#pragma once

#include "arena/MeshSlice.h"
#include "engine/core/WeakRef.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

// One piece while it is being built, and later the link to the piece's scene object. Triangles
// share no vertices: each owns the three consecutive vertices its indices name.
class MeshSlice::PartMesh {
public:
    // Positions, normals and texture coordinates of equal length, and one index list per sub-mesh.
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec3> Normals;
    std::vector<std::vector<std::int32_t>> Triangles;
    std::vector<glm::vec2> UV;

    // The object made for the piece by MakePieceObject.
    engine::WeakRef<engine::SceneObject> PieceObject;
    // The extent of the piece in its mesh's own coordinates. A part made by the cut has the zero
    // box at the origin grown over its triangles, so it always holds the origin. Kept as its
    // corners, which a growing box only compares.
    engine::Bounds Bounds() const { return {(_low + _high) * 0.5f, (_high - _low) * 0.5f}; }
    void SetBounds(const engine::Bounds& bounds) {
        _low = bounds.Min();
        _high = bounds.Max();
    }
    // Sets Bounds to the zero box at the origin grown over each triangle in turn.
    void GrowBoundsFromOrigin();

    // Builds the piece's scene object at the slicer's object's place, with its materials, a convex
    // collider, a kinematic body and a slicer; returns that slicer. Draws the name from the
    // engine's random numbers.
    MeshSlice& MakePieceObject(MeshSlice& original);

private:
    glm::vec3 _low{0.0f};
    glm::vec3 _high{0.0f};
};
