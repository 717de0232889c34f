#pragma once

#include "arena/MeshSlice.h"
#include "engine/core/WeakRef.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <glm/common.hpp>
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

    // Frozen by FillArrays (set directly for the uncut mesh and by the two-sided cut): one index
    // list per sub-mesh.
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec3> Normals;
    std::vector<std::vector<std::int32_t>> Triangles;
    std::vector<glm::vec2> UV;

    // The object made for the piece by MakePieceObject.
    engine::WeakRef<engine::SceneObject> PieceObject;
    // The extent of the piece in its mesh's own coordinates; a new part's box is the zero box at
    // the origin, which AddTriangle grows. Kept as its corners, which a growing box only compares.
    engine::Bounds Bounds() const { return {(_low + _high) * 0.5f, (_high - _low) * 0.5f}; }
    void SetBounds(const engine::Bounds& bounds) {
        _low = bounds.Min();
        _high = bounds.Max();
    }

    // Appends one triangle to sub-mesh submesh (adding empty sub-meshes up to it) and grows Bounds.
    void AddTriangle(int submesh, const glm::vec3& vert1, const glm::vec3& vert2, const glm::vec3& vert3,
                     const glm::vec3& normal1, const glm::vec3& normal2, const glm::vec3& normal3,
                     const glm::vec2& uv1, const glm::vec2& uv2, const glm::vec2& uv3);
    // Moves what the lists hold into the arrays, leaving the lists empty: a part is frozen once.
    void FillArrays();
    // Room for the given numbers of vertices and of indices per sub-mesh, so the cut's inner
    // loop does not allocate.
    void Reserve(std::size_t vertices, const std::vector<std::size_t>& indicesPerSubMesh);
    // Sets Bounds to the zero box at the origin grown over each triangle of the arrays in turn:
    // the box AddTriangle would have grown over them.
    void GrowBoundsFromOrigin();
    // Sets the box by its corners as AddTriangle keeps them, for a box grown elsewhere.
    void SetBox(glm::vec3 low, glm::vec3 high) {
        _low = low;
        _high = high;
    }

    // Builds the piece's scene object at the slicer's object's place, with its materials, a convex
    // collider, a kinematic body and a slicer; returns that slicer. Draws the name from the
    // engine's random numbers.
    MeshSlice& MakePieceObject(MeshSlice& original);

private:
    glm::vec3 _low{0.0f};
    glm::vec3 _high{0.0f};
};

// Inline: the cut calls it once per triangle it keeps.
inline void MeshSlice::PartMesh::AddTriangle(int submesh, const glm::vec3& vert1, const glm::vec3& vert2,
                                             const glm::vec3& vert3, const glm::vec3& normal1,
                                             const glm::vec3& normal2, const glm::vec3& normal3,
                                             const glm::vec2& uv1, const glm::vec2& uv2,
                                             const glm::vec2& uv3) {
    const auto index = static_cast<std::size_t>(submesh);
    while (_Triangles.size() <= index) {
        _Triangles.emplace_back();
    }
    std::vector<std::int32_t>& list = _Triangles[index];
    const auto first = static_cast<std::int32_t>(_Verticies.size());
    list.push_back(first);
    list.push_back(first + 1);
    list.push_back(first + 2);
    _Verticies.push_back(vert1);
    _Verticies.push_back(vert2);
    _Verticies.push_back(vert3);
    _Normals.push_back(normal1);
    _Normals.push_back(normal2);
    _Normals.push_back(normal3);
    _UVs.push_back(uv1);
    _UVs.push_back(uv2);
    _UVs.push_back(uv3);
    _low = glm::min(glm::min(_low, vert1), glm::min(vert2, vert3));
    _high = glm::max(glm::max(_high, vert1), glm::max(vert2, vert3));
}
