#include "arena/EdgeCrossing.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <tuple>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

EdgeCrossing EdgeCrossing::Of(const engine::Plane& plane, glm::vec3 a, glm::vec3 b) {
    const bool fromB = std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z);
    const glm::vec3 from = fromB ? b : a;
    const glm::vec3 edge = (fromB ? a : b) - from;
    // One square root for the direction (as Plane::Normalized takes it) and the length.
    const float length = glm::length(edge);
    const glm::vec3 u = length > 0.00001f ? edge / length : glm::vec3(0.0f);
    const float along = glm::dot(plane.normal, u);
    const float e = along != 0.0f ? (-glm::dot(plane.normal, from) - plane.distance) / along : 0.0f;
    const float fraction = length > 0.0f ? std::clamp(e / length, 0.0f, 1.0f) : 0.0f;
    return {from + edge * fraction, fromB ? 1.0f - fraction : fraction};
}

#if defined(__SSE2__)

namespace {

// Lane by lane ifSet where mask is set, else ifClear: a select without a branch, as the lesser
// end and the guards below are a coin toss for the predictor.
__m128 Select(__m128 mask, __m128 ifSet, __m128 ifClear) {
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, ifClear));
}

__m128 Dot(__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
    // glm::dot's order: (x + y) + z.
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by)), _mm_mul_ps(az, bz));
}

} // namespace

// Each step is Of's, in the same order, and each SSE operation rounds as its scalar one does (no
// fused multiply-adds on this target).
void EdgeCrossing::OfFour(const engine::Plane& plane, const glm::vec3 (&from)[4], const glm::vec3 (&to)[4],
                          EdgeCrossing (&crossings)[4]) {
    const __m128 ax = _mm_setr_ps(from[0].x, from[1].x, from[2].x, from[3].x);
    const __m128 ay = _mm_setr_ps(from[0].y, from[1].y, from[2].y, from[3].y);
    const __m128 az = _mm_setr_ps(from[0].z, from[1].z, from[2].z, from[3].z);
    const __m128 bx = _mm_setr_ps(to[0].x, to[1].x, to[2].x, to[3].x);
    const __m128 by = _mm_setr_ps(to[0].y, to[1].y, to[2].y, to[3].y);
    const __m128 bz = _mm_setr_ps(to[0].z, to[1].z, to[2].z, to[3].z);
    // std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z), which C++20 draws from the coordinates'
    // three-way comparisons: the first pair not equal decides, and a NaN in it makes "not less".
    const __m128 flip = _mm_or_ps(
        _mm_cmplt_ps(bx, ax),
        _mm_and_ps(_mm_cmpeq_ps(bx, ax),
                   _mm_or_ps(_mm_cmplt_ps(by, ay), _mm_and_ps(_mm_cmpeq_ps(by, ay), _mm_cmplt_ps(bz, az)))));
    const __m128 fx = Select(flip, bx, ax);
    const __m128 fy = Select(flip, by, ay);
    const __m128 fz = Select(flip, bz, az);
    const __m128 ex = _mm_sub_ps(Select(flip, ax, bx), fx);
    const __m128 ey = _mm_sub_ps(Select(flip, ay, by), fy);
    const __m128 ez = _mm_sub_ps(Select(flip, az, bz), fz);

    const __m128 length = _mm_sqrt_ps(Dot(ex, ey, ez, ex, ey, ez));
    const __m128 longEnough = _mm_cmpgt_ps(length, _mm_set1_ps(0.00001f));
    const __m128 ux = _mm_and_ps(longEnough, _mm_div_ps(ex, length));
    const __m128 uy = _mm_and_ps(longEnough, _mm_div_ps(ey, length));
    const __m128 uz = _mm_and_ps(longEnough, _mm_div_ps(ez, length));
    const __m128 nx = _mm_set1_ps(plane.normal.x);
    const __m128 ny = _mm_set1_ps(plane.normal.y);
    const __m128 nz = _mm_set1_ps(plane.normal.z);
    const __m128 along = Dot(nx, ny, nz, ux, uy, uz);
    const __m128 height = _mm_xor_ps(Dot(nx, ny, nz, fx, fy, fz), _mm_set1_ps(-0.0f));
    const __m128 e = _mm_and_ps(_mm_cmpneq_ps(along, _mm_setzero_ps()),
                                _mm_div_ps(_mm_sub_ps(height, _mm_set1_ps(plane.distance)), along));
    // std::clamp(v, 0, 1) is v < 0 ? 0 : (1 < v ? 1 : v): max(0, v) then min(1, ·), both of
    // which hand back their second operand for a NaN, as the comparisons do.
    const __m128 clamped = _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), _mm_div_ps(e, length)));
    const __m128 fraction = _mm_and_ps(_mm_cmpgt_ps(length, _mm_setzero_ps()), clamped);
    const __m128 t = Select(flip, _mm_sub_ps(_mm_set1_ps(1.0f), fraction), fraction);

    alignas(16) float px[4];
    alignas(16) float py[4];
    alignas(16) float pz[4];
    alignas(16) float pt[4];
    _mm_store_ps(px, _mm_add_ps(fx, _mm_mul_ps(ex, fraction)));
    _mm_store_ps(py, _mm_add_ps(fy, _mm_mul_ps(ey, fraction)));
    _mm_store_ps(pz, _mm_add_ps(fz, _mm_mul_ps(ez, fraction)));
    _mm_store_ps(pt, t);
    for (std::size_t k = 0; k < 4; ++k) {
        crossings[k] = {{px[k], py[k], pz[k]}, pt[k]};
    }
}

#else

// The browser build's target has no such lanes: the edges one after the other.
void EdgeCrossing::OfFour(const engine::Plane& plane, const glm::vec3 (&from)[4], const glm::vec3 (&to)[4],
                          EdgeCrossing (&crossings)[4]) {
    for (std::size_t k = 0; k < 4; ++k) {
        crossings[k] = Of(plane, from[k], to[k]);
    }
}

#endif
