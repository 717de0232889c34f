#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace meshkit {

// A triangle mesh as the slicer takes it: one vertex per distinct (position, texture, normal)
// corner, one index list per sub-mesh.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<std::int32_t>> triangles;

    std::size_t TriangleCount() const;
};

// Reads a Wavefront OBJ file: v, vt, vn, f with a/b/c, a//c or a corners (polygons are fanned),
// g starting a new sub-mesh; other lines are skipped. A corner without a normal takes its face's.
// False with error set ("FILE:LINE: what is wrong") if the file cannot be read or is malformed.
bool ReadObj(const std::filesystem::path& path, TriangleMesh& mesh, std::string& error);

// Writes the mesh as OBJ, equal positions, texture coordinates and normals written once each,
// one g per sub-mesh. False with error set if any write fails, closing included.
bool WriteObj(const std::filesystem::path& path, const TriangleMesh& mesh, std::string& error);

} // namespace meshkit
