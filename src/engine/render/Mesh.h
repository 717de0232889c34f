#pragma once

#include "engine/render/Bounds.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {

// Triangle mesh data in the mesh's own coordinates: positions, normals and texture coordinates of
// equal length, and per sub-mesh a list of vertex indices, every three consecutive entries one
// triangle (counter-clockwise seen from outside). Sub-mesh k is drawn with material k.
// The setters bump Version(), which tells the renderer to upload again; the bounding box changes
// only through RecalculateBounds() or SetBounds().
class Mesh {
public:
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec2>& UV() const { return _uv; }
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUV(std::vector<glm::vec2> uv);

    int SubMeshCount() const { return static_cast<int>(_triangles.size()); }
    // Grows or shrinks the sub-mesh list; new sub-meshes are empty.
    void SetSubMeshCount(int count);
    // The index list of sub-mesh k (0 <= k < SubMeshCount()).
    const std::vector<std::int32_t>& Triangles(int subMesh) const;
    // Sets sub-mesh k's index list, adding sub-meshes up to k if needed.
    void SetTriangles(int subMesh, std::vector<std::int32_t> triangles);
    // Every sub-mesh's list, in order.
    const std::vector<std::vector<std::int32_t>>& AllTriangles() const { return _triangles; }

    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    // The box around every vertex (zero-sized at the origin for a mesh with none).
    void RecalculateBounds();

    // Whether the arrays agree in length and every index names a vertex; what the renderer checks
    // before it uploads.
    bool IsValid() const;

    std::uint64_t Version() const { return _version; }

private:
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<std::vector<std::int32_t>> _triangles;
    Bounds _bounds;
    std::uint64_t _version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace engine
