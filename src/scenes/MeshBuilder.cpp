/*
 * Bakes each part's placement into its vertices and appends them to shared lists, so Build can
 * hand everything gathered so far to one new mesh and leave the builder unchanged.
 */
#include "scenes/MeshBuilder.h"

MeshBuilder& MeshBuilder::Add(const engine::Mesh& part, glm::vec3 position, glm::quat rotation) {
    // Taken before this part's vertices go in: after 8 gathered vertices, its index 2 becomes 10.
    const auto first = static_cast<std::int32_t>(_vertices.size());
    for (const glm::vec3& v : part.Vertices()) {
        _vertices.push_back(position + rotation * v);
    }
    for (const glm::vec3& n : part.Normals()) {
        _normals.push_back(rotation * n);
    }
    _uv.insert(_uv.end(), part.UV().begin(), part.UV().end());
    for (const auto& triangles : part.AllTriangles()) {
        for (std::int32_t index : triangles) {
            _triangles.push_back(first + index);
        }
    }
    return *this;
}

engine::MeshPtr MeshBuilder::Build() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(_vertices);
    mesh->SetNormals(_normals);
    mesh->SetUV(_uv);
    mesh->SetTriangles(0, _triangles);
    mesh->RecalculateBounds();
    return mesh;
}
