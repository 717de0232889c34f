// The slicer's cut of one mesh by one plane, timed on its own:
//
//   slice_bench INPUT.obj --plane NX NY NZ D --out PREFIX
//
// Reads a closed triangle mesh (untimed), warms up, then times repeated cuts of the unchanged
// input into the two parts, caps included, and writes them as PREFIX_a.obj (the side
// n·p + d <= 0) and PREFIX_b.obj. The anchor, timed in the same run, reads every input triangle
// and writes it out once into arrays made ready beforehand. The cut timed is the game's, both
// sides in one pass; plain_ms is the median of the same cut as two one-sided GenerateMesh calls,
// timed after the anchor. Prints
//   RESULT median_ms=... min_ms=... runs=... tris=... pieces_tris=A,B plain_ms=...
// then the anchor and the checks of the two parts (closed, and their volumes against the input's),
// of the copy, and that the one-sided calls gave the very same parts.
//
// Each cut makes its parts anew, as the game does, while the copy writes into arrays it keeps.
// glibc would hand what one cut frees back to the system and the next cut would fault it in
// again page by page (over a microsecond per 4 KiB page on our machines: more than the copy
// itself for a 100k-triangle mesh), so the figure would be the kernel's, and would change with
// the order of the allocations. The program keeps freed memory for reuse instead, and each cut
// first lets go of the parts of the last one, so both loops write into memory the process holds.
#include "MeshCheck.h"
#include "MeshSliceAccess.h"
#include "ObjFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Part = MeshSlice::PartMesh;

// At least this many timed runs, and more until this much time has gone into them.
constexpr int MinRuns = 5;
constexpr double MinSeconds = 2.0;
constexpr int MaxRuns = 1000;

int Usage(const char* what) {
    std::fprintf(stderr, "slice_bench: %s\nusage: slice_bench INPUT.obj --plane NX NY NZ D --out PREFIX\n",
                 what);
    return 2;
}

bool ParseFloat(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Timing {
    double median = 0.0;
    double min = 0.0;
    int runs = 0;
};

template <class Run> Timing Time(Run&& run) {
    for (int i = 0; i < 3; ++i) {
        run(); // warm-up: caches, page faults of the first allocations
    }
    std::vector<double> times;
    const Clock::time_point start = Clock::now();
    while (static_cast<int>(times.size()) < MaxRuns &&
           (static_cast<int>(times.size()) < MinRuns ||
            std::chrono::duration<double>(Clock::now() - start).count() < MinSeconds)) {
        const Clock::time_point before = Clock::now();
        run();
        times.push_back(Milliseconds(Clock::now() - before));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), static_cast<int>(times.size())};
}

meshkit::TriangleMesh MeshOf(const Part& part) {
    return {part.Vertices, part.Normals, part.UV, part.Triangles};
}

// The copy loop of the anchor: every triangle of the input read through its indices and
// written once, three vertices of its own, as the cut writes the triangles it keeps.
struct CopyTarget {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<std::int32_t>> triangles;
};

void Copy(const Part& input, CopyTarget& out) {
    std::size_t next = 0;
    for (std::size_t sub = 0; sub < input.Triangles.size(); ++sub) {
        const std::vector<std::int32_t>& list = input.Triangles[sub];
        std::int32_t* indices = out.triangles[sub].data();
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                const auto from = static_cast<std::size_t>(list[i + k]);
                out.vertices[next] = input.Vertices[from];
                out.normals[next] = input.Normals[from];
                out.uv[next] = input.UV[from];
                indices[i + k] = static_cast<std::int32_t>(next);
                ++next;
            }
        }
    }
}

// Whether the copy holds every corner of the input, in order.
bool CopyMatches(const Part& input, const CopyTarget& out) {
    std::size_t next = 0;
    for (std::size_t sub = 0; sub < input.Triangles.size(); ++sub) {
        const std::vector<std::int32_t>& list = input.Triangles[sub];
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                const auto from = static_cast<std::size_t>(list[i + k]);
                if (out.vertices[next] != input.Vertices[from] || out.normals[next] != input.Normals[from] ||
                    out.uv[next] != input.UV[from] ||
                    out.triangles[sub][i + k] != static_cast<std::int32_t>(next)) {
                    return false;
                }
                ++next;
            }
        }
    }
    return true;
}

// Freed memory stays with the process (see the top of the file).
bool KeepFreedMemory() {
#if defined(__GLIBC__)
    return mallopt(M_MMAP_MAX, 0) == 1 && mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max()) == 1;
#else
    return false;
#endif
}

std::size_t Triangles(const Part& part) {
    std::size_t n = 0;
    for (const auto& list : part.Triangles) {
        n += list.size() / 3;
    }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 9 || std::string(argv[2]) != "--plane" || std::string(argv[7]) != "--out") {
        return Usage("wrong arguments");
    }
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    float d = 0.0f;
    if (!ParseFloat(argv[3], nx) || !ParseFloat(argv[4], ny) || !ParseFloat(argv[5], nz) ||
        !ParseFloat(argv[6], d)) {
        return Usage("--plane takes four finite numbers");
    }
    const glm::vec3 n(nx, ny, nz);
    const float length = glm::length(n);
    if (!(length > 0.0f)) {
        return Usage("the plane's normal has no length");
    }
    // The same plane with a unit normal, as the slicer's planes are.
    const engine::Plane plane{n / length, d / length};
    const std::string prefix = argv[8];
    if (!KeepFreedMemory()) {
        std::fprintf(stderr, "slice_bench: freed memory may go back to the system; the cut's time includes "
                             "faulting it in again\n");
    }

    meshkit::TriangleMesh mesh;
    std::string error;
    if (!meshkit::ReadObj(argv[1], mesh, error)) {
        std::fprintf(stderr, "slice_bench: %s\n", error.c_str());
        return 1;
    }
    Part input;
    input.Vertices = std::move(mesh.vertices);
    input.Normals = std::move(mesh.normals);
    input.UV = std::move(mesh.uv);
    input.Triangles = std::move(mesh.triangles);
    const std::size_t inputTriangles = Triangles(input);
    if (inputTriangles == 0) {
        std::fprintf(stderr, "slice_bench: %s holds no triangle\n", argv[1]);
        return 1;
    }

    MeshSlice slicer;
    Part behind; // n·p + d <= 0
    Part front;
    const Timing cut = Time([&] {
        front = {};
        behind = {};
        std::pair<Part, Part> sides = MeshSliceAccess::GenerateMeshes(slicer, input, plane);
        front = std::move(sides.first);
        behind = std::move(sides.second);
    });

    CopyTarget target;
    target.vertices.resize(inputTriangles * 3);
    target.normals.resize(inputTriangles * 3);
    target.uv.resize(inputTriangles * 3);
    for (const auto& list : input.Triangles) {
        target.triangles.emplace_back(list.size());
    }
    const Timing copy = Time([&] { Copy(input, target); });

    Part plainBehind;
    Part plainFront;
    const Timing plain = Time([&] {
        plainFront = {};
        plainBehind = {};
        plainFront = MeshSliceAccess::GenerateMesh(slicer, input, plane, true);
        plainBehind = MeshSliceAccess::GenerateMesh(slicer, input, plane, false);
    });
    const auto same = [](const Part& x, const Part& y) {
        return x.Vertices == y.Vertices && x.Normals == y.Normals && x.UV == y.UV &&
               x.Triangles == y.Triangles && x.Bounds() == y.Bounds();
    };
    const bool plainSame = same(front, plainFront) && same(behind, plainBehind);

    std::printf("RESULT median_ms=%.3f min_ms=%.3f runs=%d tris=%zu pieces_tris=%zu,%zu plain_ms=%.3f\n",
                cut.median, cut.min, cut.runs, inputTriangles, Triangles(behind), Triangles(front),
                plain.median);
    std::printf("ANCHOR copy_median_ms=%.3f copy_min_ms=%.3f runs=%d cut_over_copy=%.2f\n", copy.median,
                copy.min, copy.runs, cut.median / copy.median);

    const float tolerance = meshkit::WeldToleranceFor(input.Vertices);
    const meshkit::Closure inputClosure = meshkit::CheckClosure(input.Vertices, input.Triangles, tolerance);
    const meshkit::Closure a = meshkit::CheckClosure(behind.Vertices, behind.Triangles, tolerance);
    const meshkit::Closure b = meshkit::CheckClosure(front.Vertices, front.Triangles, tolerance);
    const double whole = meshkit::SignedVolume(input.Vertices, input.Triangles);
    const double va = meshkit::SignedVolume(behind.Vertices, behind.Triangles);
    const double vb = meshkit::SignedVolume(front.Vertices, front.Triangles);
    const double relative = std::abs(va + vb - whole) / std::max(std::abs(whole), 1e-300);
    std::printf("CHECK input_closed=%s a_closed=%s b_closed=%s volume=%.9g volumes=%.9g,%.9g "
                "volume_rel_error=%.3g copy_complete=%s plain_same=%s\n",
                inputClosure.Closed() ? "yes" : "no", a.Closed() ? "yes" : "no", b.Closed() ? "yes" : "no",
                whole, va, vb, relative, CopyMatches(input, target) ? "yes" : "no", plainSame ? "yes" : "no");

    for (const auto& [suffix, part] : {std::pair{"_a.obj", &behind}, std::pair{"_b.obj", &front}}) {
        if (!meshkit::WriteObj(prefix + suffix, MeshOf(*part), error)) {
            std::fprintf(stderr, "slice_bench: %s\n", error.c_str());
            return 1;
        }
    }
    if (std::fflush(stdout) != 0) {
        return 1;
    }
    return 0;
}
