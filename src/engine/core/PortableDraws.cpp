#include "engine/core/PortableDraws.h"

#include <cmath>

namespace engine {

namespace {

struct Product128 {
    std::uint64_t high;
    std::uint64_t low;
};

// a * b in full, from 32-bit halves: no 128-bit type is standard.
Product128 Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

} // namespace

std::uint64_t DrawBelow(std::mt19937_64& generator, std::uint64_t range) {
    Product128 product = Multiply(generator(), range);
    if (product.low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (product.low < threshold) {
            product = Multiply(generator(), range);
        }
    }
    return product.high;
}

std::int64_t DrawBetween(std::mt19937_64& generator, std::int64_t low, std::int64_t high) {
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    // The whole 64-bit range: every number the generator gives is a draw.
    const std::uint64_t offset = span == UINT64_MAX ? generator() : DrawBelow(generator, span + 1);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + offset);
}

double DrawUnit(std::mt19937_64& generator) {
    // One number of 64 bits covers a double's 53; rounding can reach 1, which is not in range.
    const double value = static_cast<double>(generator()) / 18446744073709551616.0;
    return value >= 1.0 ? std::nextafter(1.0, 0.0) : value;
}

} // namespace engine
