#pragma once

#include "engine/core/Image.h"
#include "engine/render/ShelfPacker.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

// The interface's pictures drawn at their size or larger, packed into one square texture with a
// white patch for small plain quads: most of the interface then draws with one program and one
// texture. On llvmpipe every switch of program or texture inside a frame stores a new fragment
// state (tens of KB) in the frame's bins; the interface switched about 130 times a frame.
// It decides where pictures go and when they are let go; the texture itself is the caller's,
// written through the upload callback. No GL.
class InterfaceAtlas {
public:
    // Big enough for a level's labels and icons, each with its border, several times over.
    static constexpr int Size = 512;
    // Each picture is ringed with a copy of its edge texels, so filtering at its edge reads
    // what clamping to its own edge would.
    static constexpr int Border = 1;
    // A white square whose middle samples pure white however it is filtered.
    static constexpr int WhiteSize = 4;

    // Writes width x height RGBA texels (rows top first, tightly packed) at x, y of the texture;
    // called from Reset and Hold, pixels valid during the call only.
    using Upload = std::function<void(int x, int y, int width, int height, const std::uint8_t* pixels)>;

    struct Entry {
        std::weak_ptr<const Image> image;
        std::uint64_t version = 0;
        PackedRect rect;            // with its border
        std::uint64_t drawn = 0;    // the last frame that held it
        std::uint64_t previous = 0; // the one before
    };

    explicit InterfaceAtlas(Upload upload) : _upload(std::move(upload)) {}

    // Starts over with only the white patch (at the origin, the first place the packer gives).
    void Reset();
    // Whether a picture can go in at all (its border included; at most a quarter of the height).
    static bool Fits(const Image& image);
    // The entry of a picture already in at its current version, or null.
    const Entry* Find(const ImagePtr& image) const;
    // Makes sure every picture of a frame (each once) is in, as far as there is room; one call a
    // drawn frame. Pictures stay where they are while drawn (a moved one can differ by a level of a
    // channel at a few pixels, and only what changed is drawn again); only when this frame's
    // pictures alone leave no room does it start over, tallest first so the rows waste little;
    // those that still do not fit are left out (to be drawn from textures of their own), and so is
    // a picture whose size changed last frame, until its size holds for two frames.
    void Hold(const std::vector<ImagePtr>& images);
    // A picture's texture coordinates in the atlas, u and v within the picture.
    glm::vec2 Map(const Entry& entry, float u, float v, const Image& image) const;
    static glm::vec2 White() { return glm::vec2(static_cast<float>(WhiteSize) * 0.5f / Size); }

private:
    // A picture that changed size last frame, and the size it had then.
    struct Resize {
        std::weak_ptr<const Image> image;
        int width = 0;
        int height = 0;
        std::uint64_t frame = 0;
    };
    bool Add(const ImagePtr& image);
    std::optional<PackedRect> PlaceLettingGo(int width, int height);
    bool Settled(const ImagePtr& image);

    Upload _upload;
    std::uint64_t _frame = 0;
    ShelfPacker _packer{Size, Size};
    std::unordered_map<const Image*, Entry> _entries;
    std::unordered_map<const Image*, Resize> _resizing;
    std::vector<std::uint8_t> _scratch;
};

} // namespace engine
