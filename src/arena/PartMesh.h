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
    // Collected by AddTriangle; positions, normals and texture coordinates of equal length.
    std::vector<glm::vec3> _Verticies;
    std::vector<glm::vec3> _Normals;
    std::vector<std::vector<std::int32_t>> _Triangles;
    std::vector<glm::vec2> _UVs;

    // Frozen by FillArrays (or, for the uncut mesh, set from it): one index list per sub-mesh.
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec3> Normals;
    std::vector<std::vector<std::int32_t>> Triangles;
    std::vector<glm::vec2> UV;

    // The object made for the piece by MakePieceObject.
    engine::WeakRef<engine::SceneObject> PieceObject;
    // The extent of the piece in its mesh's own coordinates; a new part's box is the zero box at
    // the origin, which AddTriangle grows.
    engine::Bounds Bounds;

    // Appends one triangle to sub-mesh submesh (adding empty sub-meshes up to it) and grows Bounds.
    void AddTriangle(int submesh, glm::vec3 vert1, glm::vec3 vert2, glm::vec3 vert3, glm::vec3 normal1,
                     glm::vec3 normal2, glm::vec3 normal3, glm::vec2 uv1, glm::vec2 uv2, glm::vec2 uv3);
    // Copies the lists into the arrays.
    void FillArrays();
    // Builds the piece's scene object at the slicer's object's place, with its materials, a convex
    // collider, a kinematic body and a slicer; returns that slicer. Draws the name from the
    // engine's random numbers.
    MeshSlice& MakePieceObject(MeshSlice& original);

    // Room for the given numbers of vertices and of indices per sub-mesh, so the cut's inner
    // loop does not allocate.
    void Reserve(std::size_t vertices, const std::vector<std::size_t>& indicesPerSubMesh);
};
