/*
 * Examines and shrinks RGBA images on the CPU, four bytes a pixel with alpha last. The opaque core
 * and uniform patch searches scan pixels, which is too slow to repeat at every draw, so ImageFacts
 * remembers their results by image address, and for patches also by UV rectangle. A remembered
 * result counts only while its weak pointer still leads to the same image at the same version;
 * otherwise the lookup scans again and overwrites it. Collect only frees memory, since lookups
 * check for dead images themselves. HalveForMipmap stands apart and keeps nothing between calls.
 */
#include "engine/render/ImageAnalysis.h"

#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

namespace {

// An inset that leaves no pixels would return true, so callers must keep each one under half the
// side.
bool OpaqueWithin(const Image& image, int insetX, int insetY) {
    for (int y = insetY; y < image.Height() - insetY; ++y) {
        const std::uint8_t* row =
            image.Pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()) * 4;
        for (int x = insetX; x < image.Width() - insetX; ++x) {
            if (row[static_cast<std::size_t>(x) * 4 + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

OpaqueCore FindOpaqueCore(const Image& image) {
    OpaqueCore core;
    // Insets of the full size are what Empty reports as no core, and they stand if no step below
    // succeeds.
    core.insetX = image.Width();
    core.insetY = image.Height();
    if (image.Width() <= 0 || image.Height() <= 0) {
        return core;
    }
    // Sixteenths of the half-size: the search is short, and a core a little too small only
    // leaves a little more to shade.
    for (int step = 0; step < 16; ++step) {
        const int insetX = image.Width() * step / 32;
        const int insetY = image.Height() * step / 32;
        if (OpaqueWithin(image, insetX, insetY)) {
            core.insetX = insetX;
            core.insetY = insetY;
            break;
        }
    }
    return core;
}

std::optional<Colour> FindUniformPatch(const Image& image, const ImagePart& part) {
    const int w = image.Width();
    const int h = image.Height();
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    // Bilinear filtering reaches half a texel past the quad's uv on every side.
    const auto first = [](float t, int size) {
        return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(size) - 0.5f)), 0, size - 1);
    };
    const auto last = [](float t, int size) {
        return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(size) + 0.5f)), 0, size - 1);
    };
    // A mirrored quad has its u or v running backwards, so the ends are put in order first.
    const int x0 = first(std::min(part.u0, part.u1), w);
    const int x1 = last(std::max(part.u0, part.u1), w);
    const int y0 = first(std::min(part.v0, part.v1), h);
    const int y1 = last(std::max(part.v0, part.v1), h);
    const std::uint8_t* pixels = image.Pixels();
    const auto at = [&](int x, int y) {
        return pixels +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    };
    const std::uint8_t* reference = at(x0, y0);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Compares all four bytes, so texels that are fully transparent but differ in colour
            // still count as different.
            if (std::memcmp(at(x, y), reference, 4) != 0) {
                return std::nullopt;
            }
        }
    }
    return Colour{reference[0] / 255.0f, reference[1] / 255.0f, reference[2] / 255.0f, reference[3] / 255.0f};
}

// A 2 x 2 average where the size halves evenly; a single bilinear sample, as a driver's mipmap
// blit takes, would alias odd sizes.
Image HalveForMipmap(const Image& above) {
    const int w = std::max(1, above.Width() / 2);
    const int h = std::max(1, above.Height() / 2);
    // Each output texel's source texels and their weights, along one axis.
    struct Tap {
        int first = 0;
        std::vector<float> weights;
    };
    // Halving 5 texels to 2 gives a step of 2.5: the first output covers 0 to 2.5 with weights
    // 0.4, 0.4 and 0.2, the second starts at texel 2 with 0.2, 0.4 and 0.4. Each set adds up to 1,
    // so brightness holds. A side of 1 maps to itself with weight 1.
    const auto taps = [](int from, int to) {
        std::vector<Tap> result(static_cast<std::size_t>(to));
        const float step = static_cast<float>(from) / static_cast<float>(to);
        for (int i = 0; i < to; ++i) {
            const float begin = static_cast<float>(i) * step;
            const float end = begin + step;
            Tap& tap = result[static_cast<std::size_t>(i)];
            tap.first = static_cast<int>(std::floor(begin));
            // The bound on from keeps a rounded-up end from reaching past the last texel.
            for (int k = tap.first; k < from && static_cast<float>(k) < end; ++k) {
                const float inside =
                    std::min(end, static_cast<float>(k + 1)) - std::max(begin, static_cast<float>(k));
                tap.weights.push_back(inside / step);
            }
        }
        return result;
    };
    const std::vector<Tap> across = taps(above.Width(), w);
    const std::vector<Tap> down = taps(above.Height(), h);
    // Across first, into floats, then down.
    std::vector<float> rows(static_cast<std::size_t>(above.Height()) * static_cast<std::size_t>(w) * 4, 0.0f);
    for (int y = 0; y < above.Height(); ++y) {
        const std::uint8_t* row =
            above.Pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(above.Width()) * 4;
        for (int x = 0; x < w; ++x) {
            const Tap& tap = across[static_cast<std::size_t>(x)];
            float* out =
                rows.data() +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            for (std::size_t t = 0; t < tap.weights.size(); ++t) {
                const std::uint8_t* in = row + (static_cast<std::size_t>(tap.first) + t) * 4;
                for (int k = 0; k < 4; ++k) {
                    out[k] += tap.weights[t] * static_cast<float>(in[k]);
                }
            }
        }
    }
    Image level(w, h);
    for (int y = 0; y < h; ++y) {
        const Tap& tap = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            float sum[4] = {};
            for (std::size_t t = 0; t < tap.weights.size(); ++t) {
                const float* in =
                    rows.data() + ((static_cast<std::size_t>(tap.first) + t) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) *
                                      4;
                for (int k = 0; k < 4; ++k) {
                    sum[k] += tap.weights[t] * in[k];
                }
            }
            std::uint8_t* out =
                level.Pixels() +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            for (int k = 0; k < 4; ++k) {
                // Rounds to nearest, as truncating would darken each level a little more. The
                // clamp catches weights that add up to slightly over 1.
                out[k] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[k]), 0l, 255l));
            }
        }
    }
    return level;
}

std::size_t ImageFacts::PatchKeyHash::operator()(const PatchKey& key) const {
    std::size_t h = std::hash<const void*>()(key.image);
    for (const float f : {key.part.u0, key.part.v0, key.part.u1, key.part.v1}) {
        // Multiplying before mixing in each value makes the order count, so the same numbers in
        // other corners generally hash apart.
        h = h * 1000003u ^ std::hash<float>()(f);
    }
    return h;
}

// The reference points into the map: it survives other insertions, but a later call for a new
// version overwrites what it shows and Collect may erase it.
const OpaqueCore& ImageFacts::CoreOf(const ImagePtr& image) {
    Core& entry = _cores[image.get()];
    // A new entry's weak pointer is empty and so counts as expired, which makes the first lookup
    // take this path too.
    if (entry.image.expired() || entry.version != image->Version() || entry.image.lock() != image) {
        entry.core = FindOpaqueCore(*image);
        entry.image = image;
        entry.version = image->Version();
    }
    return entry.core;
}

std::optional<Colour> ImageFacts::UniformColourOf(const Quad2D& quad) {
    // The quad's own colour is left out of the key, so quads that tint the same patch differently
    // share one scan.
    const PatchKey key{quad.image.get(), {quad.u0, quad.v0, quad.u1, quad.v1}};
    Patch& patch = _patches[key];
    if (patch.image.expired() || patch.version != quad.image->Version() || patch.image.lock() != quad.image) {
        // Finding no single colour is remembered as well, which spares a mixed patch from being
        // scanned at every call.
        patch.colour = FindUniformPatch(*quad.image, key.part);
        patch.image = quad.image;
        patch.version = quad.image->Version();
    }
    if (!patch.colour) {
        return std::nullopt;
    }
    const Colour& c = *patch.colour;
    return Colour{quad.colour.r * c.r, quad.colour.g * c.g, quad.colour.b * c.b, quad.colour.a * c.a};
}

void ImageFacts::Collect() {
    // Patches of a living image all stay, one for each UV rectangle asked about, until the image
    // itself goes.
    std::erase_if(_cores, [](const auto& entry) { return entry.second.image.expired(); });
    std::erase_if(_patches, [](const auto& entry) { return entry.second.image.expired(); });
}

} // namespace engine
