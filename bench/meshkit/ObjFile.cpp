/*
 * Reads OBJ text into an indexed triangle mesh and writes such a mesh back. ReadObj gathers
 * positions, texture coordinates and normals in separate lists, then makes one mesh vertex for
 * each distinct combination a face corner names. WriteObj goes the other way: it splits the
 * vertices into lists without repeats and writes those before the faces that index them. Groups in
 * the text correspond to the mesh's triangle lists. Both functions return false on failure and
 * leave a message in error.
 */
#include "ObjFile.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <glm/geometric.hpp>
#include <unordered_map>

namespace meshkit {

namespace {

struct CornerHash {
    std::size_t operator()(const std::array<std::int64_t, 3>& c) const {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::int64_t v : c) {
            h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001b3ull;
        }
        return static_cast<std::size_t>(h);
    }
};

const char* SkipSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    return p;
}

// Reads count numbers into consecutive floats, so callers pass a vector's first component. Text
// after the last number is ignored, and on failure the earlier outputs are already overwritten.
bool ParseFloats(const char* p, const char* end, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        p = SkipSpace(p, end);
        const auto result = std::from_chars(p, end, out[i]);
        if (result.ec != std::errc()) {
            return false;
        }
        p = result.ptr;
    }
    return true;
}

// An OBJ index (1-based, or negative from the end) into a list of size count; -1 if out of range.
std::int64_t Resolve(std::int64_t index, std::size_t count) {
    const auto size = static_cast<std::int64_t>(count);
    // With count 5, index 1 gives 0 and -1 gives 4, while 6, -6 and 0 all fall outside and give
    // -1.
    const std::int64_t resolved = index > 0 ? index - 1 : size + index;
    return resolved >= 0 && resolved < size ? resolved : -1;
}

} // namespace

std::size_t TriangleMesh::TriangleCount() const {
    std::size_t n = 0;
    for (const auto& list : triangles) {
        n += list.size() / 3;
    }
    return n;
}

// The mesh is cleared only once the file is open; a failure after that leaves it partly filled.
// Lines with an unknown keyword are skipped.
bool ReadObj(const std::filesystem::path& path, TriangleMesh& mesh, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot open: " + std::strerror(errno);
        return false;
    }
    mesh = {};
    // There is a list from the start, so faces before the first g have somewhere to go and back()
    // is valid throughout.
    mesh.triangles.emplace_back();
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> texture;
    std::vector<glm::vec3> normals;
    // Maps a corner's position, texture and normal indices to the mesh vertex made for it, so
    // faces naming the same triple share that vertex.
    std::unordered_map<std::array<std::int64_t, 3>, std::int32_t, CornerHash> corners;
    std::string line;
    long number = 0;
    const auto fail = [&](const std::string& what) {
        error = path.string() + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        const char* p = line.data();
        const char* end = p + line.size();
        // The stream is binary and getline removes only the newline, so a CRLF file leaves the
        // carriage return behind.
        if (end > p && end[-1] == '\r') {
            --end;
        }
        p = SkipSpace(p, end);
        const char* word = p;
        while (p < end && *p != ' ' && *p != '\t') {
            ++p;
        }
        const std::string_view keyword(word, static_cast<std::size_t>(p - word));
        if (keyword == "v") {
            glm::vec3 v;
            if (!ParseFloats(p, end, &v.x, 3)) {
                return fail("v needs three numbers");
            }
            positions.push_back(v);
        } else if (keyword == "vt") {
            glm::vec2 t;
            if (!ParseFloats(p, end, &t.x, 2)) {
                return fail("vt needs two numbers");
            }
            texture.push_back(t);
        } else if (keyword == "vn") {
            glm::vec3 n;
            if (!ParseFloats(p, end, &n.x, 3)) {
                return fail("vn needs three numbers");
            }
            normals.push_back(n);
        } else if (keyword == "g") {
            // A g while the current list is still empty reuses it, so repeated g lines make no
            // empty lists. The group's name is not kept.
            if (!mesh.triangles.back().empty()) {
                mesh.triangles.emplace_back();
            }
        } else if (keyword == "f") {
            std::vector<std::array<std::int64_t, 3>> face;
            for (p = SkipSpace(p, end); p < end; p = SkipSpace(p, end)) {
                // -1 marks a part the corner does not give.
                std::array<std::int64_t, 3> corner{-1, -1, -1};
                // Each pass takes one part and the slash after it. For 7//3, the first pass reads
                // 7, the second finds a slash and leaves the texture at -1, and the third reads 3.
                for (int part = 0; part < 3 && p < end && *p != ' ' && *p != '\t'; ++part) {
                    if (*p != '/') {
                        std::int64_t value = 0;
                        const auto result = std::from_chars(p, end, value);
                        if (result.ec != std::errc() || value == 0) {
                            return fail("f has a malformed corner");
                        }
                        p = result.ptr;
                        // Counts are those reached at this line, so a face can name only elements
                        // above it, and negative indices count back from the latest one.
                        const std::size_t count =
                            part == 0 ? positions.size() : (part == 1 ? texture.size() : normals.size());
                        corner[static_cast<std::size_t>(part)] = Resolve(value, count);
                        if (corner[static_cast<std::size_t>(part)] < 0) {
                            return fail("f names a " +
                                        std::string(part == 0 ? "v" : (part == 1 ? "vt" : "vn")) +
                                        " that does not exist");
                        }
                    }
                    if (p < end && *p == '/') {
                        ++p;
                    }
                }
                if (corner[0] < 0) {
                    return fail("f corner without a position");
                }
                face.push_back(corner);
            }
            if (face.size() < 3) {
                return fail("f needs three corners or more");
            }
            // Taken from the first three corners for the whole polygon, and left unscaled until a
            // corner without a normal needs it.
            const glm::vec3 faceNormal = glm::cross(positions[static_cast<std::size_t>(face[1][0])] -
                                                        positions[static_cast<std::size_t>(face[0][0])],
                                                    positions[static_cast<std::size_t>(face[2][0])] -
                                                        positions[static_cast<std::size_t>(face[0][0])]);
            std::vector<std::int32_t> ids;
            for (auto corner : face) {
                // A missing normal is the face's own, so corners of different faces stay apart.
                std::array<std::int64_t, 3> key = corner;
                if (key[2] < 0) {
                    // Real indices are never negative, and the vertex count grows with each such
                    // corner, so this key is always new: with 4 vertices it is -6, and the next is
                    // -7.
                    key[2] = -2 - static_cast<std::int64_t>(mesh.vertices.size());
                }
                // The current size is the index the new vertex will get; if the key is known,
                // emplace changes nothing and the old index is used. The three pushes below keep
                // vertices, uv and normals the same length.
                auto [it, added] = corners.emplace(key, static_cast<std::int32_t>(mesh.vertices.size()));
                if (added) {
                    mesh.vertices.push_back(positions[static_cast<std::size_t>(corner[0])]);
                    mesh.uv.push_back(corner[1] >= 0 ? texture[static_cast<std::size_t>(corner[1])]
                                                     : glm::vec2(0.0f));
                    // A face without area has a zero cross product; it gets a zero normal instead
                    // of a division by zero.
                    const float length = glm::length(faceNormal);
                    mesh.normals.push_back(corner[2] >= 0
                                               ? normals[static_cast<std::size_t>(corner[2])]
                                               : (length > 0.0f ? faceNormal / length : glm::vec3(0.0f)));
                }
                ids.push_back(it->second);
            }
            auto& list = mesh.triangles.back();
            // Splits the polygon into a fan around its first corner, keeping the winding: corners
            // 0 1 2 3 become 0 1 2 and 0 2 3. This suits convex faces.
            for (std::size_t k = 1; k + 1 < ids.size(); ++k) {
                list.insert(list.end(), {ids[0], ids[k], ids[k + 1]});
            }
        }
    }
    // getline stops at the end of the file and on a read error alike; bad() tells them apart.
    if (in.bad()) {
        error = path.string() + ": read failed";
        return false;
    }
    // A last g without faces leaves an empty list, dropped here. The only list stays even when
    // empty, so a mesh without faces still has one.
    if (mesh.triangles.back().empty() && mesh.triangles.size() > 1) {
        mesh.triangles.pop_back();
    }
    return true;
}

namespace {

// Numbers each distinct value once, by its bits, in the order first met (1-based, as OBJ counts).
template <class V> class Numbering {
public:
    // The number is the value's place in Values() plus one, so writing Values() in order makes the
    // numbers valid OBJ indices. Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match
    // itself.
    std::int64_t Of(const V& value) {
        Key key;
        std::memcpy(key.data(), &value, sizeof(V));
        auto [it, added] = _ids.emplace(key, static_cast<std::int64_t>(_values.size()) + 1);
        if (added) {
            _values.push_back(value);
        }
        return it->second;
    }
    const std::vector<V>& Values() const { return _values; }

private:
    using Key = std::array<std::uint32_t, sizeof(V) / sizeof(std::uint32_t)>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            std::uint64_t h = 0xcbf29ce484222325ull;
            for (std::uint32_t v : key) {
                h = (h ^ v) * 0x100000001b3ull;
            }
            // Multiplication carries only upwards, and simple floats such as 1.0 have zeros in
            // their low bits, so the high bits are folded down to spread the keys.
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_map<Key, std::int64_t, KeyHash> _ids;
    std::vector<V> _values;
};

} // namespace

// Needs a uv and a normal for each vertex, and indices within the vertices. An existing file at
// path is overwritten, and a failed write can leave it incomplete.
bool WriteObj(const std::filesystem::path& path, const TriangleMesh& mesh, std::string& error) {
    Numbering<glm::vec3> positions;
    Numbering<glm::vec2> texture;
    Numbering<glm::vec3> normals;
    std::vector<std::array<std::int64_t, 3>> corners(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        corners[i] = {positions.Of(mesh.vertices[i]), texture.Of(mesh.uv[i]), normals.Of(mesh.normals[i])};
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path.string() + ": cannot create: " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (const glm::vec3& v : positions.Values()) {
        // Nine significant digits are enough to read back the same float. Once ok is false, the
        // remaining prints are skipped.
        ok = ok && std::fprintf(file, "v %.9g %.9g %.9g\n", static_cast<double>(v.x),
                                static_cast<double>(v.y), static_cast<double>(v.z)) > 0;
    }
    for (const glm::vec2& t : texture.Values()) {
        ok = ok &&
             std::fprintf(file, "vt %.9g %.9g\n", static_cast<double>(t.x), static_cast<double>(t.y)) > 0;
    }
    for (const glm::vec3& n : normals.Values()) {
        ok = ok && std::fprintf(file, "vn %.9g %.9g %.9g\n", static_cast<double>(n.x),
                                static_cast<double>(n.y), static_cast<double>(n.z)) > 0;
    }
    for (std::size_t sub = 0; sub < mesh.triangles.size() && ok; ++sub) {
        // Each triangle list becomes a group, so ReadObj splits the file at the same places,
        // except that empty lists vanish.
        ok = std::fprintf(file, "g part%zu\n", sub) > 0;
        const auto& list = mesh.triangles[sub];
        for (std::size_t t = 0; t + 2 < list.size() && ok; t += 3) {
            ok = std::fputs("f", file) >= 0;
            for (std::size_t k = 0; k < 3 && ok; ++k) {
                const auto& c = corners[static_cast<std::size_t>(list[t + k])];
                ok = std::fprintf(file, " %lld/%lld/%lld", static_cast<long long>(c[0]),
                                  static_cast<long long>(c[1]), static_cast<long long>(c[2])) > 0;
            }
            ok = ok && std::fputc('\n', file) != EOF;
        }
    }
    // Output is buffered, so a full disk may show only at the flush or the close. fclose runs
    // whatever ok says, so the file is released on failure too.
    ok = ok && std::fflush(file) == 0 && std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        error = path.string() + ": write failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace meshkit
