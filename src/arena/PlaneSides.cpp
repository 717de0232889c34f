#include "arena/PlaneSides.h"

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)

namespace {

// The box of one side as four lanes of each coordinate, four vertices at a time.
struct LaneBox {
    __m128 low[3] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    __m128 high[3] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};

    // Grows each lane by its vertex, but where skip is all ones: there the coordinate is made a
    // NaN, which _mm_min_ps(x, box) and _mm_max_ps(x, box) leave out (they hand back box), as
    // they leave out the vertices' own NaN. A lesser x replaces box only when strictly less.
    void Grow(const __m128 (&xyz)[3], __m128 skip) {
        for (int axis = 0; axis < 3; ++axis) {
            const __m128 x = _mm_or_ps(xyz[axis], skip);
            low[axis] = _mm_min_ps(x, low[axis]);
            high[axis] = _mm_max_ps(x, high[axis]);
        }
    }

    // Grows box by each of the four lanes in turn.
    void Into(PlaneSides::Box& box) const {
        alignas(16) float lows[3][4];
        alignas(16) float highs[3][4];
        for (int axis = 0; axis < 3; ++axis) {
            _mm_store_ps(lows[axis], low[axis]);
            _mm_store_ps(highs[axis], high[axis]);
        }
        for (int lane = 0; lane < 4; ++lane) {
            box.Grow(PlaneSides::Box{{lows[0][lane], lows[1][lane], lows[2][lane]},
                                     {highs[0][lane], highs[1][lane], highs[2][lane]}});
        }
    }
};

} // namespace

#endif

PlaneSides PlaneSides::Sort(const engine::Plane& plane, const std::vector<glm::vec3>& positions,
                            std::vector<std::uint8_t>& inFront) {
    const std::size_t count = positions.size();
    inFront.resize(count);
    PlaneSides sides;
    std::size_t v = 0;
#if defined(__SSE2__)
    // Four vertices from three loads of their 48 bytes, turned into one register per
    // coordinate; the side is GetSide's (n.x x + n.y y) + n.z z + d > 0 lane by lane, each
    // operation rounding as its scalar one does.
    const float* const floats = count > 0 ? &positions.front().x : nullptr;
    const __m128 nx = _mm_set1_ps(plane.normal.x);
    const __m128 ny = _mm_set1_ps(plane.normal.y);
    const __m128 nz = _mm_set1_ps(plane.normal.z);
    const __m128 d = _mm_set1_ps(plane.distance);
    LaneBox front;
    LaneBox back;
    __m128 nan = _mm_setzero_ps();
    for (; v + 4 <= count; v += 4) {
        const float* const at = floats + 3 * v;
        const __m128 m0 = _mm_loadu_ps(at);                               // x0 y0 z0 x1
        const __m128 m1 = _mm_loadu_ps(at + 4);                           // y1 z1 x2 y2
        const __m128 m2 = _mm_loadu_ps(at + 8);                           // z2 x3 y3 z3
        const __m128 t = _mm_shuffle_ps(m1, m2, _MM_SHUFFLE(2, 1, 3, 2)); // x2 y2 x3 y3
        const __m128 u = _mm_shuffle_ps(m0, m1, _MM_SHUFFLE(1, 0, 2, 1)); // y0 z0 y1 z1
        const __m128 xyz[3] = {_mm_shuffle_ps(m0, t, _MM_SHUFFLE(2, 0, 3, 0)),
                               _mm_shuffle_ps(u, t, _MM_SHUFFLE(3, 1, 2, 0)),
                               _mm_shuffle_ps(u, m2, _MM_SHUFFLE(3, 0, 3, 1))};
        const __m128 distance = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, xyz[0]), _mm_mul_ps(ny, xyz[1])), _mm_mul_ps(nz, xyz[2])),
            d);
        const __m128 positive = _mm_cmpgt_ps(distance, _mm_setzero_ps());
        nan = _mm_or_ps(nan, _mm_or_ps(_mm_cmpunord_ps(xyz[0], xyz[1]), _mm_cmpunord_ps(xyz[2], xyz[2])));
        front.Grow(xyz, _mm_xor_ps(positive, _mm_castsi128_ps(_mm_set1_epi32(-1))));
        back.Grow(xyz, positive);
        const int bits = _mm_movemask_ps(positive);
        const std::uint8_t four[4] = {
            static_cast<std::uint8_t>(bits & 1), static_cast<std::uint8_t>(bits >> 1 & 1),
            static_cast<std::uint8_t>(bits >> 2 & 1), static_cast<std::uint8_t>(bits >> 3 & 1)};
        std::memcpy(inFront.data() + v, four, sizeof four);
    }
    front.Into(sides.front);
    back.Into(sides.back);
    sides.anyNaN = _mm_movemask_ps(nan) != 0;
#endif
    for (; v < count; ++v) {
        const glm::vec3 p = positions[v];
        sides.anyNaN |= std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
        const bool positive = plane.GetSide(positions[v]);
        inFront[v] = positive ? 1 : 0;
        (positive ? sides.front : sides.back).Grow(positions[v]);
    }
    return sides;
}
