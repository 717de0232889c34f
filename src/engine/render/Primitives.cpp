/*
 * Builds simple solids and a plane as meshes with one sub-mesh, centred on the origin with y up.
 * Each maker fills a local Builder, and Finish() turns that into a Mesh. Round shapes are given as
 * a profile of rings that Revolve() sweeps about y, with Disc() closing flat ends, while the box
 * and plane add their corners directly. Faces that meet at a hard edge have separate vertices
 * there, since a vertex carries a single normal.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Keeps the three vertex arrays in step, so one index names the same vertex in each; Add() returns
// that index for Triangle().
struct Builder {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::int32_t> triangles;

    std::int32_t Add(glm::vec3 position, glm::vec3 normal, glm::vec2 texture) {
        vertices.push_back(position);
        normals.push_back(normal);
        uv.push_back(texture);
        return static_cast<std::int32_t>(vertices.size() - 1);
    }
    void Triangle(std::int32_t a, std::int32_t b, std::int32_t c) {
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Moves the arrays out, so a Builder serves for one mesh. The bounds come last because they
    // are read from the positions just set.
    MeshPtr Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(0, std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }
};

// One ring of a surface of revolution about y: its radius, height, the normal's radial and y
// parts, and its v texture coordinate.
struct Ring {
    float radius;
    float y;
    // The two normal parts need not have unit length, as Revolve() normalises them, but they must
    // not both be 0.
    float normalRadial;
    float normalY;
    float v;
};

// Rings ordered from the top down give counter-clockwise triangles seen from outside.
void Revolve(Builder& b, const std::vector<Ring>& rings, int slices) {
    // Indices start after what the builder already holds, so several parts can share one mesh.
    const auto first = static_cast<std::int32_t>(b.vertices.size());
    // Each ring repeats its first position at the end, because the seam needs both ends of the u
    // range; otherwise the last slice would run the whole texture backwards. 8 slices make 9
    // vertices.
    const std::int32_t stride = slices + 1;
    for (const Ring& ring : rings) {
        for (int j = 0; j <= slices; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(slices);
            const float angle = u * 2.0f * Pi;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // The angle grows from +x towards +z, which is right to left seen from outside, so u
            // is turned round to keep the texture unmirrored.
            b.Add({ring.radius * c, ring.y, ring.radius * s},
                  glm::normalize(glm::vec3(ring.normalRadial * c, ring.normalY, ring.normalRadial * s)),
                  {1.0f - u, ring.v});
        }
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int j = 0; j < slices; ++j) {
            // With 8 slices and first 0, ring 1 and slice 2 give a = 11 and below = 20.
            const std::int32_t a = first + static_cast<std::int32_t>(i) * stride + j;
            const std::int32_t below = a + stride;
            // A ring of radius 0 is a pole: its triangles would have no area.
            if (rings[i].radius > 0.0f) {
                b.Triangle(a, a + 1, below);
            }
            if (rings[i + 1].radius > 0.0f) {
                b.Triangle(a + 1, below + 1, below);
            }
        }
    }
}

// A flat disc facing up (+y) or down.
void Disc(Builder& b, float radius, float y, bool up, int slices) {
    const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const std::int32_t centre = b.Add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    for (int j = 0; j <= slices; ++j) {
        const float angle = static_cast<float>(j) / static_cast<float>(slices) * 2.0f * Pi;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // v flips with the side, so the picture reads unmirrored from above on an upward disc and
        // from below on a downward one.
        b.Add({radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * (up ? -s : s)});
    }
    for (int j = 0; j < slices; ++j) {
        const std::int32_t p = centre + 1 + j;
        // Going from +x to +z is clockwise seen from above, so the upward disc swaps its rim
        // vertices to face +y.
        if (up) {
            b.Triangle(centre, p + 1, p);
        } else {
            b.Triangle(centre, p, p + 1);
        }
    }
}

} // namespace

MeshPtr MakeBox(glm::vec3 size) {
    Builder b;
    const glm::vec3 half = size * 0.5f;
    // Each face: its normal and two in-plane axes with u x v = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& face : faces) {
        // Four new vertices per face, 24 in all, keep the normals flat.
        const std::int32_t first = static_cast<std::int32_t>(b.vertices.size());
        for (const glm::vec2& corner : corners) {
            // For size (2, 4, 6), the first corner of the +x face is p = (1, -1, 1), placed at (1,
            // -2, 3) with uv (0, 0).
            const glm::vec3 p = face[0] + corner.x * face[1] + corner.y * face[2];
            b.Add(p * half, face[0], corner * 0.5f + 0.5f);
        }
        b.Triangle(first, first + 1, first + 2);
        b.Triangle(first, first + 2, first + 3);
    }
    return b.Finish();
}

MeshPtr MakeSphere(float radius, int slices, int stacks) {
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    std::vector<Ring> rings;
    // Runs from the top pole to the bottom one: 2 stacks give a pole, the equator and a pole.
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stacks);
        const float phi = t * Pi;
        // sin(pi) is not exactly zero: make the poles exact so they are recognised.
        const float radial = (i == 0 || i == stacks) ? 0.0f : std::sin(phi);
        rings.push_back({radius * radial, radius * std::cos(phi), radial, std::cos(phi), 1.0f - t});
    }
    Builder b;
    Revolve(b, rings, slices);
    return b.Finish();
}

MeshPtr MakeCapsule(float radius, float height, int slices, int capStacks) {
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    // The height includes both caps, so the least possible is a sphere's.
    height = std::max(height, 2.0f * radius);
    // Half the length of the straight wall: radius 1 and height 4 give offset 1, a quarter arc of
    // about 1.57 and a total of about 5.14, so v is about 0.69 where the wall begins and 0.31
    // where it ends.
    const float offset = height * 0.5f - radius;
    // v follows the length of the profile, so the texture is not squeezed on the caps.
    const float arc = 0.5f * Pi * radius;
    const float total = 2.0f * arc + 2.0f * offset;
    std::vector<Ring> rings;
    for (int i = 0; i <= capStacks; ++i) {
        const float phi = static_cast<float>(i) / static_cast<float>(capStacks) * 0.5f * Pi;
        const float radial = i == 0 ? 0.0f : std::sin(phi);
        rings.push_back({radius * radial, offset + radius * std::cos(phi), radial, std::cos(phi),
                         1.0f - (phi * radius) / total});
    }
    // The equator is added again, lower down: the strip between the two equal rings is the
    // straight wall.
    for (int i = 0; i <= capStacks; ++i) {
        const float phi = 0.5f * Pi + static_cast<float>(i) / static_cast<float>(capStacks) * 0.5f * Pi;
        const float radial = i == capStacks ? 0.0f : std::sin(phi);
        // The clamp keeps rounding from taking v below 0 at the bottom pole.
        rings.push_back({radius * radial, -offset + radius * std::cos(phi), radial, std::cos(phi),
                         std::max(0.0f, 1.0f - (arc + 2.0f * offset + (phi - 0.5f * Pi) * radius) / total)});
    }
    Builder b;
    Revolve(b, rings, slices);
    return b.Finish();
}

MeshPtr MakeCylinder(float radius, float height, int slices) {
    slices = std::max(slices, 3);
    const float half = height * 0.5f;
    Builder b;
    // Both side normals are horizontal; the discs add their own rims with vertical ones.
    Revolve(b, {{radius, half, 1.0f, 0.0f, 1.0f}, {radius, -half, 1.0f, 0.0f, 0.0f}}, slices);
    Disc(b, radius, half, true, slices);
    Disc(b, radius, -half, false, slices);
    return b.Finish();
}

MeshPtr MakeCone(float radius, float height, int slices) {
    slices = std::max(slices, 3);
    const float half = height * 0.5f;
    // The side's normal leans up by the slope: radially by the height, upwards by the radius.
    const float slant = std::sqrt(radius * radius + height * height);
    // Radius 3 and height 4 give slant 5 and the normal (0.8, 0.6). A cone of no size gets a
    // horizontal normal instead of a division by zero.
    const float radial = slant > 0.0f ? height / slant : 1.0f;
    const float up = slant > 0.0f ? radius / slant : 0.0f;
    Builder b;
    // The tip is a whole ring of radius 0, so each slice has a tip vertex with its own normal and
    // u.
    Revolve(b, {{0.0f, half, radial, up, 1.0f}, {radius, -half, radial, up, 0.0f}}, slices);
    Disc(b, radius, -half, false, slices);
    return b.Finish();
}

MeshPtr MakePlane(float width, float depth) {
    Builder b;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float hx = width * 0.5f;
    const float hz = depth * 0.5f;
    // Counter-clockwise seen from above, starting at the +z edge where v is 0. The fixed indices
    // below rely on this order and on an empty builder.
    b.Add({-hx, 0.0f, hz}, up, {0.0f, 0.0f});
    b.Add({hx, 0.0f, hz}, up, {1.0f, 0.0f});
    b.Add({hx, 0.0f, -hz}, up, {1.0f, 1.0f});
    b.Add({-hx, 0.0f, -hz}, up, {0.0f, 1.0f});
    b.Triangle(0, 1, 2);
    b.Triangle(0, 2, 3);
    return b.Finish();
}

} // namespace engine
