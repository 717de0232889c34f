/*
 * Tests whether a triangle soup forms a closed surface and measures the volume it encloses.
 * Positions, not indices, decide which corners are shared: each vertex is first welded to an id,
 * then every triangle's directed edges are counted by id and compared with the same edges run
 * backwards. The volume needs no welding and is a plain sum over triangles. The weld tolerance
 * comes from the caller; slice_bench derives it once from the uncut input and uses it for both
 * pieces, so all three are judged alike.
 */
#include "MeshCheck.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <unordered_map>

namespace meshkit {

namespace {

// Gives each position the id of the first earlier one within tolerance (checked in the 27 grid
// cells around it), or a new one.
class Welder {
public:
    // The lower bound keeps Id from dividing by zero when the tolerance is 0.
    explicit Welder(float tolerance) : _tolerance(std::max(tolerance, 1e-30f)) {}

    std::int64_t Id(glm::vec3 p) {
        const glm::vec3 scaled = p / _tolerance;
        // Cells are one tolerance wide, so a point within reach lies at most one cell away on each
        // axis. Floor keeps that true below zero: -0.5 falls in cell -1, where a cast alone would
        // give 0.
        const std::int64_t cx = static_cast<std::int64_t>(std::floor(scaled.x));
        const std::int64_t cy = static_cast<std::int64_t>(std::floor(scaled.y));
        const std::int64_t cz = static_cast<std::int64_t>(std::floor(scaled.z));
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    auto range = _cells.equal_range(Key(cx + dx, cy + dy, cz + dz));
                    for (auto it = range.first; it != range.second; ++it) {
                        // Different cells may share a key, so the distance decides, not the key.
                        if (glm::distance(_points[static_cast<std::size_t>(it->second)], p) <= _tolerance) {
                            return it->second;
                        }
                    }
                }
            }
        }
        // Ids are indices into _points, counting up from 0.
        const auto id = static_cast<std::int64_t>(_points.size());
        _points.push_back(p);
        _cells.emplace(Key(cx, cy, cz), id);
        return id;
    }

private:
    static std::uint64_t Key(std::int64_t x, std::int64_t y, std::int64_t z) {
        const auto mix = [](std::uint64_t h, std::int64_t v) {
            return (h ^ static_cast<std::uint64_t>(v)) * 0x100000001b3ull;
        };
        return mix(mix(mix(0xcbf29ce484222325ull, x), y), z);
    }

    float _tolerance;
    std::vector<glm::vec3> _points;
    std::unordered_multimap<std::uint64_t, std::int64_t> _cells;
};

} // namespace

Closure CheckClosure(const std::vector<glm::vec3>& vertices,
                     const std::vector<std::vector<std::int32_t>>& triangles, float weldTolerance) {
    // Indices must lie within vertices; they are not checked here.
    Welder welder(weldTolerance);
    std::vector<std::int64_t> ids(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        ids[i] = welder.Id(vertices[i]);
    }
    struct PairHash {
        std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& e) const {
            return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(e.first) * 0x9E3779B97F4A7C15ull ^
                                              static_cast<std::uint64_t>(e.second));
        }
    };
    std::unordered_map<std::pair<std::int64_t, std::int64_t>, int, PairHash> uses;
    Closure closure;
    for (const auto& list : triangles) {
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            ++closure.triangles;
            const std::int64_t c[3] = {ids[static_cast<std::size_t>(list[t])],
                                       ids[static_cast<std::size_t>(list[t + 1])],
                                       ids[static_cast<std::size_t>(list[t + 2])]};
            for (int k = 0; k < 3; ++k) {
                const std::int64_t u = c[k];
                const std::int64_t v = c[(k + 1) % 3];
                // An edge whose ends welded together has no length and no partner to look for.
                if (u != v) {
                    ++uses[{u, v}];
                }
            }
        }
    }
    for (const auto& [edge, count] : uses) {
        // Looks up with find, since operator[] would insert into the map being walked.
        const auto back = uses.find({edge.second, edge.first});
        const int reverse = back == uses.end() ? 0 : back->second;
        // Two uses forward and one back add 1 here, from the forward entry only, while both
        // entries count as irregular below.
        if (count > reverse) {
            closure.unmatchedEdges += static_cast<std::size_t>(count - reverse);
        }
        if (count != 1 || reverse != 1) {
            ++closure.irregularEdges;
        }
    }
    return closure;
}

double SignedVolume(const std::vector<glm::vec3>& vertices,
                    const std::vector<std::vector<std::int32_t>>& triangles) {
    double sum = 0.0;
    for (const auto& list : triangles) {
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            const glm::dvec3 a(vertices[static_cast<std::size_t>(list[t])]);
            const glm::dvec3 b(vertices[static_cast<std::size_t>(list[t + 1])]);
            const glm::dvec3 c(vertices[static_cast<std::size_t>(list[t + 2])]);
            // Six times the signed volume of the tetrahedron from the origin; corners (1,0,0),
            // (0,1,0), (0,0,1) give 1. On a closed mesh the origin's position cancels out.
            sum += glm::dot(a, glm::cross(b, c));
        }
    }
    return sum / 6.0;
}

float WeldToleranceFor(const std::vector<glm::vec3>& vertices) {
    if (vertices.empty()) {
        return 1e-6f;
    }
    glm::vec3 low = vertices.front();
    glm::vec3 high = low;
    for (const glm::vec3& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // A millionth of the bounding box's diagonal, about 1.7e-6 for a unit cube; the floor covers
    // points that all coincide.
    return std::max(glm::distance(low, high) * 1e-6f, 1e-9f);
}

} // namespace meshkit
