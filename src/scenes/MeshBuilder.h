#pragma once

#include "engine/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Gathers several meshes, each placed by a position and rotation, into one mesh of one sub-mesh,
// so that scenery made of many blocks costs one draw.
class MeshBuilder {
public:
    MeshBuilder& Add(const engine::Mesh& part, glm::vec3 position,
                     glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The mesh gathered so far, with its bounds.
    engine::MeshPtr Build() const;

private:
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<std::int32_t> _triangles;
};
