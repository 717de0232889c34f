// Closed test meshes for slice_bench, written as OBJ with shared positions:
//
//   mesh_gen box TRIANGLES OUT.obj      a unit cube, each face a fine grid
//   mesh_gen sphere TRIANGLES OUT.obj   a unit sphere of rings and slices
//   mesh_gen torus TRIANGLES OUT.obj    a ring of radius 1 and tube 0.35, in two sub-meshes
//                                       (every other ring of quads), not convex
//
// The counts come as close to TRIANGLES as the grids allow.
#include "ObjFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/vec3.hpp>
#include <numbers>
#include <string>

namespace {

// Six faces of g x g squares, two triangles each, facing out. A point of the surface is placed
// from its whole-number grid coordinates alone, so faces meeting at an edge share its positions.
meshkit::TriangleMesh Box(int g) {
    meshkit::TriangleMesh mesh;
    mesh.triangles.emplace_back();
    const auto at = [g](int i) { return -0.5f + static_cast<float>(i) / static_cast<float>(g); };
    // Each face: its normal's axis and sign, and the two axes it spans (u x v = normal).
    const int faces[6][4] = {{0, 1, 1, 2},  {0, -1, 2, 1}, {1, 1, 2, 0},
                             {1, -1, 0, 2}, {2, 1, 0, 1},  {2, -1, 1, 0}};
    for (const auto& face : faces) {
        const int axis = face[0];
        const int sign = face[1];
        const auto first = static_cast<std::int32_t>(mesh.vertices.size());
        glm::vec3 normal(0.0f);
        normal[axis] = static_cast<float>(sign);
        for (int a = 0; a <= g; ++a) {
            for (int b = 0; b <= g; ++b) {
                int grid[3];
                grid[axis] = sign > 0 ? g : 0;
                grid[face[2]] = a;
                grid[face[3]] = b;
                mesh.vertices.emplace_back(at(grid[0]), at(grid[1]), at(grid[2]));
                mesh.normals.push_back(normal);
                mesh.uv.emplace_back(static_cast<float>(a) / static_cast<float>(g),
                                     static_cast<float>(b) / static_cast<float>(g));
            }
        }
        auto& list = mesh.triangles.front();
        const auto index = [first, g](int a, int b) { return first + a * (g + 1) + b; };
        for (int a = 0; a < g; ++a) {
            for (int b = 0; b < g; ++b) {
                list.insert(list.end(), {index(a, b), index(a + 1, b), index(a + 1, b + 1)});
                list.insert(list.end(), {index(a, b), index(a + 1, b + 1), index(a, b + 1)});
            }
        }
    }
    return mesh;
}

// Rings from pole to pole; the seam's positions come from the same angle as the first slice's.
meshkit::TriangleMesh Sphere(int slices, int stacks) {
    meshkit::TriangleMesh mesh;
    mesh.triangles.emplace_back();
    constexpr float Pi = std::numbers::pi_v<float>;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = Pi * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float theta = 2.0f * Pi * static_cast<float>(j % slices) / static_cast<float>(slices);
            glm::vec3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            if (i == 0 || i == stacks) {
                p = {0.0f, i == 0 ? 1.0f : -1.0f, 0.0f};
            }
            mesh.vertices.push_back(p);
            mesh.normals.push_back(p);
            mesh.uv.emplace_back(static_cast<float>(j) / static_cast<float>(slices),
                                 1.0f - static_cast<float>(i) / static_cast<float>(stacks));
        }
    }
    auto& list = mesh.triangles.front();
    const auto index = [slices](int i, int j) { return static_cast<std::int32_t>(i * (slices + 1) + j); };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            if (i > 0) {
                list.insert(list.end(), {index(i, j), index(i, j + 1), index(i + 1, j)});
            }
            if (i + 1 < stacks) {
                list.insert(list.end(), {index(i, j + 1), index(i + 1, j + 1), index(i + 1, j)});
            }
        }
    }
    return mesh;
}

// rings x segments quads around the ring and the tube; the seams reuse the first ring's and
// segment's positions, so the surface is closed. Rings alternate between the two sub-meshes.
meshkit::TriangleMesh Torus(int rings, int segments) {
    constexpr double Ring = 1.0;
    constexpr double Tube = 0.35;
    constexpr double Pi = std::numbers::pi;
    meshkit::TriangleMesh mesh;
    mesh.triangles.resize(2);
    for (int i = 0; i < rings; ++i) {
        const double a = 2.0 * Pi * static_cast<double>(i) / static_cast<double>(rings);
        for (int j = 0; j < segments; ++j) {
            const double b = 2.0 * Pi * static_cast<double>(j) / static_cast<double>(segments);
            const glm::dvec3 normal(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
            const glm::dvec3 centre(Ring * std::cos(a), 0.0, Ring * std::sin(a));
            mesh.vertices.push_back(glm::vec3(centre + normal * Tube));
            mesh.normals.push_back(glm::vec3(normal));
            mesh.uv.emplace_back(static_cast<float>(i) / static_cast<float>(rings),
                                 static_cast<float>(j) / static_cast<float>(segments));
        }
    }
    const auto index = [rings, segments](int i, int j) {
        return static_cast<std::int32_t>((i % rings) * segments + j % segments);
    };
    for (int i = 0; i < rings; ++i) {
        auto& list = mesh.triangles[static_cast<std::size_t>(i % 2)];
        for (int j = 0; j < segments; ++j) {
            const std::int32_t p = index(i, j);
            const std::int32_t q = index(i + 1, j);
            const std::int32_t r = index(i + 1, j + 1);
            const std::int32_t s = index(i, j + 1);
            list.insert(list.end(), {p, s, r, p, r, q});
        }
    }
    return mesh;
}

} // namespace

int main(int argc, char** argv) {
    const long triangles = argc == 4 ? std::strtol(argv[2], nullptr, 10) : 0;
    const std::string kind = argc == 4 ? argv[1] : "";
    if ((kind != "box" && kind != "sphere" && kind != "torus") || triangles < 12) {
        std::fprintf(stderr, "usage: mesh_gen box|sphere|torus TRIANGLES OUT.obj\n");
        return 2;
    }
    meshkit::TriangleMesh mesh;
    if (kind == "box") {
        mesh =
            Box(std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 12.0)))));
    } else if (kind == "torus") {
        // 2 x rings x segments triangles, five rings to every four segments.
        const int segments =
            std::max(3, static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 2.5))));
        mesh = Torus(std::max(3, static_cast<int>(std::lround(segments * 1.25))), segments);
    } else {
        // 2 x slices x (stacks - 1) triangles, with as many slices as stacks.
        const int n =
            std::max(3, static_cast<int>(std::lround(0.5 + std::sqrt(static_cast<double>(triangles) / 2.0))));
        mesh = Sphere(n, n);
    }
    std::string error;
    if (!meshkit::WriteObj(argv[3], mesh, error)) {
        std::fprintf(stderr, "mesh_gen: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu triangles\n", argv[3], mesh.TriangleCount());
    return 0;
}
