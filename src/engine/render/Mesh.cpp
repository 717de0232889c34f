/*
 * Stores a mesh's vertex arrays and per-sub-mesh index lists, bumping the version at each
 * replacement so a change can be noticed. The setters accept arrays that disagree for a while, so
 * a mesh can be filled in any order; IsValid judges the finished result. Bounds are not refreshed
 * by the setters.
 */
#include "engine/render/Mesh.h"

#include <glm/common.hpp>
#include <stdexcept>
#include <string>

namespace engine {

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    _vertices = std::move(vertices);
    ++_version;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
    ++_version;
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    _uv = std::move(uv);
    ++_version;
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count is taken as zero, which drops every list.
    _triangles.resize(static_cast<std::size_t>(std::max(0, count)));
    ++_version;
}

const std::vector<std::int32_t>& Mesh::Triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw std::out_of_range("Mesh::Triangles: no sub-mesh " + std::to_string(subMesh));
    }
    return _triangles[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetTriangles(int subMesh, std::vector<std::int32_t> triangles) {
    if (subMesh < 0) {
        throw std::out_of_range("Mesh::SetTriangles: negative sub-mesh");
    }
    // Setting sub-mesh 4 of a mesh with two grows the list to five, leaving 2 and 3 empty.
    if (subMesh >= SubMeshCount()) {
        _triangles.resize(static_cast<std::size_t>(subMesh) + 1);
    }
    _triangles[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    glm::vec3 low = _vertices.front();
    glm::vec3 high = low;
    for (const glm::vec3& v : _vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // Centre and half size: x from 1 to 5 gives 3 and 2.
    _bounds = {(low + high) * 0.5f, (high - low) * 0.5f};
}

bool Mesh::IsValid() const {
    if (_normals.size() != _vertices.size() || _uv.size() != _vertices.size()) {
        return false;
    }
    const auto count = static_cast<std::int64_t>(_vertices.size());
    for (const auto& list : _triangles) {
        if (list.size() % 3 != 0) {
            return false;
        }
        for (std::int32_t index : list) {
            if (index < 0 || index >= count) {
                return false;
            }
        }
    }
    return true;
}

} // namespace engine
