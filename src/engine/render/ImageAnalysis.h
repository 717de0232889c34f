#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Image.h"

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace engine {

struct Quad2D;

// What the renderer learns from an image's pixels, on the CPU: where it is wholly opaque, where it
// is one colour, and its mipmap levels. No GL.

// The part of an image that is fully opaque, as a rectangle inset from its edges (in pixels): a
// rounded panel is opaque but for its corners. Empty (inset past the middle) when nothing is.
struct OpaqueCore {
    int insetX = 0;
    int insetY = 0;
    bool Empty(const Image& of) const { return insetX * 2 >= of.Width() || insetY * 2 >= of.Height(); }
};
// The smallest inset, the same sixteenth of each half-side, that leaves only opaque pixels inside.
OpaqueCore FindOpaqueCore(const Image& image);

// The part of an image a quad shows, in the image's uv (v down from its top row).
struct ImagePart {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    bool operator==(const ImagePart&) const = default;
};
// The one colour (0 to 1 per channel) of that part, with the texels bilinear filtering reaches
// half a texel past it, when they are all one colour (a nine-sliced panel's middle); else nothing.
std::optional<Colour> FindUniformPatch(const Image& image, const ImagePart& part);

// The next smaller mipmap level (each side halved, at least 1): each texel the average of the part
// of the level above it covers, texels cut by its edges counting for the share inside.
Image HalveForMipmap(const Image& above);

// The two findings above, worked out once per image version and kept while the image lives.
class ImageFacts {
public:
    const OpaqueCore& CoreOf(const ImagePtr& image);
    // The colour a quad's picture shows it in everywhere (times the quad's colour), if it is one
    // colour there. The quad must have an image.
    std::optional<Colour> UniformColourOf(const Quad2D& quad);
    // Forgets what it knew of images nobody holds any more.
    void Collect();

private:
    struct Core {
        std::weak_ptr<const Image> image;
        std::uint64_t version = 0;
        OpaqueCore core;
    };
    struct Patch {
        std::weak_ptr<const Image> image;
        std::uint64_t version = 0;
        std::optional<Colour> colour;
    };
    struct PatchKey {
        const Image* image;
        ImagePart part;
        bool operator==(const PatchKey&) const = default;
    };
    struct PatchKeyHash {
        std::size_t operator()(const PatchKey& key) const;
    };
    std::unordered_map<const Image*, Core> _cores;
    std::unordered_map<PatchKey, Patch, PatchKeyHash> _patches;
};

} // namespace engine
