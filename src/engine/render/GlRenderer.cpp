#include "engine/render/GlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/GlApi.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowColumn.h"
#include "engine/render/ShelfPacker.h"
#include "engine/render/SunLight.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <limits>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

constexpr int ShadowMapSize = 768;
constexpr int ShadowFocusStepTexels = 96;

struct GpuMesh {
    std::weak_ptr<Mesh> mesh;
    std::uint64_t version = 0;
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    // Per sub-mesh: first index and index count.
    std::vector<std::pair<GLsizei, GLsizei>> ranges;
    bool valid = false;
    // The outline of its top when upward faces at the top of its box cover a convex shape
    // wholly (a slab, a floe, a plane of ground or water): what lies under it, seen from the sun,
    // is in its shadow. In its own x and z, counter-clockwise seen from above; empty otherwise.
    FloorShape floorShape;
};

struct GpuTexture {
    std::weak_ptr<const Image> image;
    std::uint64_t version = 0;
    GLuint texture = 0;
    bool mipmaps = false;
};

// The part of an image that is fully opaque, as a rectangle inset from its edges (in pixels):
// a rounded panel is opaque but for its corners. Empty (inset past the middle) when nothing is.
struct OpaqueCore {
    std::weak_ptr<const Image> image;
    std::uint64_t version = 0;
    int insetX = 0;
    int insetY = 0;
    bool Empty(const Image& of) const { return insetX * 2 >= of.Width() || insetY * 2 >= of.Height(); }
};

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

// The smallest inset, the same fraction of each side, that leaves only opaque pixels inside.
OpaqueCore FindOpaqueCore(const Image& image) {
    OpaqueCore core;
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

// The one colour of the part of an image a quad shows, when that part (with the texels its
// filtering reaches across the edges) is all one colour: a nine-sliced panel's middle is. Such a
// quad is drawn as a plain rectangle of that colour, which looks the same and fetches nothing.
struct UniformPatch {
    std::weak_ptr<const Image> image;
    std::uint64_t version = 0;
    bool uniform = false;
    Colour colour;
};

struct PatchKey {
    const Image* image;
    float u0, v0, u1, v1;
    bool operator==(const PatchKey&) const = default;
};

struct PatchKeyHash {
    std::size_t operator()(const PatchKey& key) const {
        std::size_t h = std::hash<const void*>()(key.image);
        for (const float f : {key.u0, key.v0, key.u1, key.v1}) {
            h = h * 1000003u ^ std::hash<float>()(f);
        }
        return h;
    }
};

UniformPatch FindUniformPatch(const Image& image, const PatchKey& key) {
    UniformPatch patch;
    const int w = image.Width();
    const int h = image.Height();
    if (w <= 0 || h <= 0) {
        return patch;
    }
    // Bilinear filtering reaches half a texel past the quad's uv on every side.
    const auto first = [](float t, int size) {
        return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(size) - 0.5f)), 0, size - 1);
    };
    const auto last = [](float t, int size) {
        return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(size) + 0.5f)), 0, size - 1);
    };
    const int x0 = first(std::min(key.u0, key.u1), w);
    const int x1 = last(std::max(key.u0, key.u1), w);
    const int y0 = first(std::min(key.v0, key.v1), h);
    const int y1 = last(std::max(key.v0, key.v1), h);
    const std::uint8_t* pixels = image.Pixels();
    const auto at = [&](int x, int y) {
        return pixels +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    };
    const std::uint8_t* reference = at(x0, y0);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (std::memcmp(at(x, y), reference, 4) != 0) {
                return patch;
            }
        }
    }
    patch.uniform = true;
    patch.colour = {reference[0] / 255.0f, reference[1] / 255.0f, reference[2] / 255.0f,
                    reference[3] / 255.0f};
    return patch;
}

// The next smaller mipmap level: each texel the average of the part of the level above it covers,
// texels cut by its edges counting for the share inside (a 2 x 2 average where the size halves
// evenly; a single bilinear sample, as a driver's mipmap blit takes, would alias odd sizes).
Image HalveForMipmap(const Image& above) {
    const int w = std::max(1, above.Width() / 2);
    const int h = std::max(1, above.Height() / 2);
    // Each output texel's source texels and their weights, along one axis.
    struct Tap {
        int first = 0;
        std::vector<float> weights;
    };
    const auto taps = [](int from, int to) {
        std::vector<Tap> result(static_cast<std::size_t>(to));
        const float step = static_cast<float>(from) / static_cast<float>(to);
        for (int i = 0; i < to; ++i) {
            const float begin = static_cast<float>(i) * step;
            const float end = begin + step;
            Tap& tap = result[static_cast<std::size_t>(i)];
            tap.first = static_cast<int>(std::floor(begin));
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
                out[k] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[k]), 0l, 255l));
            }
        }
    }
    return level;
}

// Every mipmap level below the one bound, made here: the driver's own glGenerateMipmap draws each
// level through the rasteriser, and its first use compiles the shaders for it (tens of
// milliseconds on a software rasteriser, in the middle of a level).
void UploadMipmaps(const Image& image) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Image level = HalveForMipmap(image);
    for (int index = 1;; ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.Width(), level.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.Pixels());
        if (level.Width() == 1 && level.Height() == 1) {
            break;
        }
        level = HalveForMipmap(level);
    }
}

// The interface's pictures drawn at their size or larger, packed into one texture with a white
// patch for small plain quads: most of the interface draws with one program and one texture. On
// llvmpipe every switch of program or texture inside a frame stores a new fragment state (tens of
// KB) in the frame's bins; the interface switched about 130 times a frame.
struct InterfaceAtlas {
    // Big enough for a level's labels and icons, each with its border, several times over.
    static constexpr int Size = 512;
    // Each picture is ringed with a copy of its edge texels, so filtering at its edge reads
    // what clamping to its own edge would.
    static constexpr int Border = 1;
    // A white square whose middle samples pure white however it is filtered.
    static constexpr int WhiteSize = 4;

    struct Entry {
        std::weak_ptr<const Image> image;
        std::uint64_t version = 0;
        PackedRect rect;
        std::uint64_t drawn = 0;    // the last frame that held it
        std::uint64_t previous = 0; // the one before
    };
    // A picture that changed size last frame, and the size it had then.
    struct Resize {
        std::weak_ptr<const Image> image;
        int width = 0;
        int height = 0;
        std::uint64_t frame = 0;
    };

    GLuint texture = 0;
    std::uint64_t frame = 0;
    ShelfPacker packer{Size, Size};
    std::unordered_map<const Image*, Entry> entries;
    std::unordered_map<const Image*, Resize> resizing;
    std::vector<std::uint8_t> scratch;

    void Create() {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size, Size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        Reset();
    }
    void Destroy() { glDeleteTextures(1, &texture); }

    // Starts over with only the white patch (at the origin, the first place the packer gives).
    void Reset() {
        packer.Clear();
        entries.clear();
        packer.Place(WhiteSize, WhiteSize);
        scratch.assign(static_cast<std::size_t>(WhiteSize * WhiteSize) * 4, 255);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WhiteSize, WhiteSize, GL_RGBA, GL_UNSIGNED_BYTE,
                        scratch.data());
    }

    static bool Fits(const Image& image) {
        return image.Width() + 2 * Border <= Size && image.Height() + 2 * Border <= Size / 4;
    }

    // The entry of a picture already in the atlas at its current version, or null.
    const Entry* Find(const ImagePtr& image) const {
        const auto it = entries.find(image.get());
        if (it == entries.end() || it->second.version != image->Version() ||
            it->second.image.lock() != image) {
            return nullptr;
        }
        return &it->second;
    }

    // Puts a picture in (its pixels copied with their border); false when there is no room.
    // A picture redrawn at its old size (a label's new text, a changed icon) takes its old place;
    // one redrawn at a new size gives its old place back.
    bool Add(const ImagePtr& image) {
        const int w = image->Width();
        const int h = image->Height();
        const int pw = w + 2 * Border;
        const int ph = h + 2 * Border;
        std::optional<PackedRect> rect;
        const auto old = entries.find(image.get());
        if (old != entries.end()) {
            if (old->second.rect.width == pw && old->second.rect.height == ph &&
                old->second.image.lock() == image) {
                rect = old->second.rect;
            } else {
                packer.Free(old->second.rect);
                entries.erase(old);
            }
        }
        if (!rect) {
            rect = PlaceLettingGo(pw, ph);
        }
        if (!rect) {
            return false;
        }
        scratch.resize(static_cast<std::size_t>(pw * ph) * 4);
        for (int y = 0; y < ph; ++y) {
            const int sy = std::clamp(y - Border, 0, h - 1);
            for (int x = 0; x < pw; ++x) {
                const int sx = std::clamp(x - Border, 0, w - 1);
                std::memcpy(&scratch[static_cast<std::size_t>(y * pw + x) * 4],
                            image->Pixels() + static_cast<std::size_t>(sy * w + sx) * 4, 4);
            }
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, rect->x, rect->y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE,
                        scratch.data());
        entries[image.get()] = Entry{image, image->Version(), *rect, frame, frame};
        return true;
    }

    // A place for a new picture, letting go of the pictures drawn longest ago (never one of this
    // frame's) one by one until it fits.
    std::optional<PackedRect> PlaceLettingGo(int width, int height) {
        std::optional<PackedRect> rect = packer.Place(width, height);
        while (!rect) {
            auto oldest = entries.end();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->second.drawn < frame &&
                    (oldest == entries.end() || it->second.drawn < oldest->second.drawn)) {
                    oldest = it;
                }
            }
            if (oldest == entries.end()) {
                return std::nullopt;
            }
            packer.Free(oldest->second.rect);
            entries.erase(oldest);
            rect = packer.Place(width, height);
        }
        return rect;
    }

    // False for a picture drawn last frame at another size: one growing or shrinking frame by
    // frame (a bubble springing up) would take a new place every frame and fill the atlas with
    // dead ones, so it is drawn from a texture of its own until its size holds for two frames.
    // Its old place is given back at once.
    bool Settled(const ImagePtr& image) {
        const int pw = image->Width() + 2 * Border;
        const int ph = image->Height() + 2 * Border;
        bool resized = false;
        if (const auto it = entries.find(image.get());
            it != entries.end() && it->second.image.lock() == image &&
            (it->second.rect.width != pw || it->second.rect.height != ph)) {
            resized = it->second.previous + 1 == frame;
            if (resized) {
                packer.Free(it->second.rect);
                entries.erase(it);
            }
        }
        if (const auto it = resizing.find(image.get()); it != resizing.end()) {
            resized = resized || (it->second.frame + 1 == frame && it->second.image.lock() == image &&
                                  (it->second.width != pw || it->second.height != ph));
            resizing.erase(it);
        }
        if (resized) {
            resizing[image.get()] = Resize{image, pw, ph, frame};
        }
        return !resized;
    }

    // Makes sure every picture of a frame is in. Pictures stay where they are while drawn (a moved
    // one can differ by a level of a channel at a few pixels, and only what changed is drawn
    // again); only when this frame's pictures alone leave no room does it start over, tallest
    // first so the rows waste little; those that still do not fit are left out (drawn from
    // textures of their own).
    void Hold(const std::vector<ImagePtr>& images) {
        ++frame;
        for (const ImagePtr& image : images) {
            if (const auto it = entries.find(image.get());
                it != entries.end() && it->second.image.lock() == image) {
                it->second.previous = it->second.drawn;
                it->second.drawn = frame;
            }
        }
        std::erase_if(resizing, [&](const auto& item) { return item.second.frame + 1 < frame; });
        std::vector<ImagePtr> wanted;
        wanted.reserve(images.size());
        bool missing = false;
        long area = 0;
        for (const ImagePtr& image : images) {
            if (Find(image) != nullptr || Settled(image)) {
                wanted.push_back(image);
                area += static_cast<long>(image->Width() + 2 * Border) * (image->Height() + 2 * Border);
                if (Find(image) == nullptr && !Add(image)) {
                    missing = true;
                }
            }
        }
        // Starting over packs this frame's pictures afresh, but when they cover most of the atlas
        // they would not all fit that way either, and it would start over again every frame.
        if (!missing || area * 3 > static_cast<long>(Size) * Size * 2) {
            return;
        }
        Reset();
        std::stable_sort(wanted.begin(), wanted.end(),
                         [](const ImagePtr& a, const ImagePtr& b) { return a->Height() > b->Height(); });
        for (const ImagePtr& image : wanted) {
            Add(image);
        }
    }

    // A picture's texture coordinates in the atlas.
    glm::vec2 Map(const Entry& entry, float u, float v, const Image& image) const {
        return {(static_cast<float>(entry.rect.x + Border) + u * static_cast<float>(image.Width())) / Size,
                (static_cast<float>(entry.rect.y + Border) + v * static_cast<float>(image.Height())) / Size};
    }
    static glm::vec2 White() { return glm::vec2(static_cast<float>(WhiteSize) * 0.5f / Size); }
};

struct QuadVertex {
    float x, y, z, w;
    float u, v;
    float r, g, b, a;
};

// A stream of quad vertices: refilled whole once per use, so a draw never waits on the last one.
struct QuadStream {
    GLuint vao = 0;
    GLuint buffer = 0;

    void Create() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        constexpr GLsizei stride = sizeof(QuadVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, r)));
        glBindVertexArray(0);
    }
    void Destroy() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &buffer);
    }
    // Binds the stream with these vertices in it.
    void Fill(const std::vector<QuadVertex>& vertices) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                     vertices.data(), GL_STREAM_DRAW);
    }
};

// One depth map of the sun and the framebuffer that draws into it.
struct ShadowLayer {
    GLuint texture = 0;
    GLuint framebuffer = 0;

    bool Create(int size) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Sixteen bits: a step of under a millimetre across the few dozen metres the sun's box
        // spans, and half the memory of 24 (stored in 32).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Linear filtering with comparison: each lookup is already a 2 x 2 percentage-closer filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return complete;
    }
    void Destroy() {
        glDeleteTextures(1, &texture);
        glDeleteFramebuffers(1, &framebuffer);
    }
};

// The frame as last drawn, kept between frames so the next one draws only what changed, and
// copied to the window each frame (a window's back buffer is undefined after a swap).
struct SceneTarget {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    // Made or remade at this size; false when the driver cannot.
    bool Fit(int w, int h) {
        if (framebuffer != 0 && w == width && h == height) {
            return true;
        }
        Destroy();
        width = w;
        height = h;
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Destroy();
        }
        return complete;
    }
    void Destroy() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        framebuffer = colour = depth = 0;
        width = height = 0;
    }
};

// Frames a caster must keep its place before it joins the still layer of the shadow map.
constexpr std::uint64_t StillAfterFrames = 30;

// A rectangle of shadow-map texels, x0 and y0 included, x1 and y1 not.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const TexelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    void Join(const TexelRect& o) {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
};

// The texels of the shadow map a box (in its object's space) can cover, with a texel to spare on
// every side against rounding.
TexelRect Footprint(const glm::mat4& objectToLight, const Bounds& bounds) {
    glm::vec2 low(1e30f);
    glm::vec2 high(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        const glm::vec4 clip = objectToLight * glm::vec4(bounds.center + bounds.extents * sign, 1.0f);
        const glm::vec2 texel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(ShadowMapSize);
        low = glm::min(low, texel);
        high = glm::max(high, texel);
    }
    const auto clamp = [](float t) {
        return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(ShadowMapSize)));
    };
    return {clamp(std::floor(low.x) - 1.0f), clamp(std::floor(low.y) - 1.0f), clamp(std::ceil(high.x) + 1.0f),
            clamp(std::ceil(high.y) + 1.0f)};
}

// Rectangles that overlap joined, until none do: each texel is then cleared and drawn once.
void JoinOverlapping(std::vector<TexelRect>& rects) {
    std::erase_if(rects, [](const TexelRect& rect) { return rect.Empty(); });
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (rects[i].Overlaps(rects[j])) {
                    rects[i].Join(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

// Whether the sun's box only slid across the light by whole texels (its focus following the
// camera), and by how many: what the map held then moves by as much, depths unchanged.
bool TexelShift(const glm::mat4& from, const glm::mat4& to, int& x, int& y) {
    const glm::mat4 delta = to * glm::inverse(from);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (std::abs(delta[column][row] - (column == row ? 1.0f : 0.0f)) > 1e-4f) {
                return false;
            }
        }
    }
    if (std::abs(delta[3][2]) > 1e-5f || std::abs(delta[3][3] - 1.0f) > 1e-5f) {
        return false;
    }
    const float texelsX = delta[3][0] * 0.5f * static_cast<float>(ShadowMapSize);
    const float texelsY = delta[3][1] * 0.5f * static_cast<float>(ShadowMapSize);
    x = static_cast<int>(std::lround(texelsX));
    y = static_cast<int>(std::lround(texelsY));
    return std::abs(texelsX - static_cast<float>(x)) < 0.01f &&
           std::abs(texelsY - static_cast<float>(y)) < 0.01f && std::abs(x) < ShadowMapSize &&
           std::abs(y) < ShadowMapSize;
}

GLuint Compile(GLenum kind, const char* source, bool gles, const char* defines, std::string& error) {
    const char* header = gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                              : "#version 330 core\n";
    const char* parts[3] = {header, defines, source};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += std::string("shader compile failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, bool gles, const char* defines, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, defines, error);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, defines, error);
    if (vs == 0 || fs == 0) {
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error += std::string("shader link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The lit surface program, in a textured and a plain-colour variant, its uniforms found once.
struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, viewProjection = -1, lightViewProjection = -1, lightDirection = -1;
    GLint sunColour = -1, ambientSky = -1, ambientGround = -1, shadowStrength = -1, shadowTexel = -1;
    GLint cameraPosition = -1, fogColour = -1, fogStart = -1, fogEnd = -1, colour = -1, unlit = -1;

    bool Build(bool gles, const char* defines, std::string& error) {
        id = Link(detail::MeshVertexShader, detail::MeshFragmentShader, gles, defines, error);
        if (id == 0) {
            return false;
        }
        const auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        model = at("uModel");
        normalMatrix = at("uNormalMatrix");
        viewProjection = at("uViewProjection");
        lightViewProjection = at("uLightViewProjection");
        lightDirection = at("uLightDirection");
        sunColour = at("uSunColour");
        ambientSky = at("uAmbientSky");
        ambientGround = at("uAmbientGround");
        shadowStrength = at("uShadowStrength");
        shadowTexel = at("uShadowTexel");
        cameraPosition = at("uCameraPosition");
        fogColour = at("uFogColour");
        fogStart = at("uFogStart");
        fogEnd = at("uFogEnd");
        colour = at("uColour");
        unlit = at("uUnlit");
        glUseProgram(id);
        glUniform1i(at("uTexture"), 0);
        glUniform1i(at("uShadowMap"), 1);
        return true;
    }
};

struct QuadProgram {
    GLuint id = 0;
    GLint transform = -1;

    bool Build(bool gles, const char* defines, std::string& error) {
        id = Link(detail::QuadVertexShader, detail::QuadFragmentShader, gles, defines, error);
        if (id == 0) {
            return false;
        }
        transform = glGetUniformLocation(id, "uTransform");
        glUseProgram(id);
        glUniform1i(glGetUniformLocation(id, "uTexture"), 0);
        return true;
    }
};

glm::vec3 Rgb(const Colour& c) {
    return {c.r, c.g, c.b};
}

// A soft round dot: the particle image when a burst names none.
std::shared_ptr<Image> MakeDot() {
    constexpr int size = 32;
    auto image = std::make_shared<Image>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            std::uint8_t* p = image->Pixels() + (y * size + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    return image;
}

// Whether a box (in its object's space) lies wholly outside the clip volume of a matrix: all its
// corners beyond one and the same plane. Conservative: a box it keeps may still be off screen.
bool OutsideClip(const glm::mat4& objectToClip, const Bounds& bounds) {
    std::array<int, 6> outside{};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        const glm::vec4 clip = objectToClip * glm::vec4(bounds.center + bounds.extents * sign, 1.0f);
        outside[0] += clip.x < -clip.w ? 1 : 0;
        outside[1] += clip.x > clip.w ? 1 : 0;
        outside[2] += clip.y < -clip.w ? 1 : 0;
        outside[3] += clip.y > clip.w ? 1 : 0;
        outside[4] += clip.z < -clip.w ? 1 : 0;
        outside[5] += clip.z > clip.w ? 1 : 0;
    }
    return std::any_of(outside.begin(), outside.end(), [](int count) { return count == 8; });
}

// The pixels a box (in its object's space) covers on a target, with a margin for the pixels its
// edges reach into; all of the target when a corner lies behind the eye, where projecting fails.
PixelRect ScreenRect(const glm::mat4& objectToClip, const glm::vec3* corners, int count,
                     const RenderTarget& target) {
    constexpr int MarginPixels = 2;
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (int i = 0; i < count; ++i) {
        const glm::vec4 clip = objectToClip * glm::vec4(corners[i], 1.0f);
        if (clip.w < 1e-4f) {
            return {0, 0, target.width, target.height};
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    const auto pixel = [](float ndc, int size) {
        return std::clamp((ndc * 0.5f + 0.5f) * static_cast<float>(size), -1.0f,
                          static_cast<float>(size) + 1.0f);
    };
    return PixelRect{static_cast<int>(std::floor(pixel(low.x, target.width))) - MarginPixels,
                     static_cast<int>(std::floor(pixel(low.y, target.height))) - MarginPixels,
                     static_cast<int>(std::ceil(pixel(high.x, target.width))) + MarginPixels,
                     static_cast<int>(std::ceil(pixel(high.y, target.height))) + MarginPixels}
        .ClampedTo(target.width, target.height);
}

std::array<glm::vec3, 8> Corners(const Bounds& bounds) {
    std::array<glm::vec3, 8> corners;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        corners[static_cast<std::size_t>(corner)] = bounds.center + bounds.extents * sign;
    }
    return corners;
}

// The pixels an interface quad covers (in window points, y down), turned or not.
PixelRect QuadRect(const Quad2D& q, const RenderTarget& target) {
    const float scale = target.pixelScale > 0.0f ? target.pixelScale : 1.0f;
    const float cx = (q.x + q.width * 0.5f) * scale;
    const float cy = static_cast<float>(target.height) - (q.y + q.height * 0.5f) * scale;
    float halfX = std::abs(q.width) * 0.5f * scale;
    float halfY = std::abs(q.height) * 0.5f * scale;
    if (q.rotationDegrees != 0.0f) {
        halfX = halfY = std::sqrt(halfX * halfX + halfY * halfY);
    }
    constexpr float MarginPixels = 2.0f;
    const auto round = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    return PixelRect{round(std::floor(cx - halfX - MarginPixels)),
                     round(std::floor(cy - halfY - MarginPixels)),
                     round(std::ceil(cx + halfX + MarginPixels)), round(std::ceil(cy + halfY + MarginPixels))}
        .ClampedTo(target.width, target.height);
}

bool SameQuad(const Quad2D& a, std::uint64_t aVersion, const Quad2D& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.image == b.image &&
           (!b.image || aVersion == b.image->Version()) && a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 &&
           a.v1 == b.v1 && a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b &&
           a.colour.a == b.colour.a && a.rotationDegrees == b.rotationDegrees;
}

// Adds the bytes of a value to a key, in whole words.
template <typename T> void AddToKey(ChangedArea::Key& key, const T& value) {
    const std::size_t at = key.size();
    key.resize(at + (sizeof(T) + 7) / 8, 0);
    std::memcpy(key.data() + at, &value, sizeof(T));
}

using PassClock = std::chrono::steady_clock;

} // namespace

// One mesh renderer as this frame draws it.
struct GlRenderer::Item {
    const MeshRenderer* renderer = nullptr;
    const GpuMesh* gpu = nullptr;
    const Bounds* bounds = nullptr;
    glm::mat4 model{1.0f};
    std::uint64_t stamp = 0;  // its object's world stamp: where it stands
    float distance = 0.0f;    // from the camera to its centre
    PixelRect screen;         // what it covers of the target, when in view
    glm::vec3 worldLow{0.0f}; // its box in the world, when in view
    glm::vec3 worldHigh{0.0f};
};

// What every pass of one frame shares: the target, the camera's and the sun's matrices and the
// scene's mesh renderers sorted for drawing.
struct GlRenderer::View {
    RenderTarget target;
    float aspect = 1.0f;
    const Camera* camera = nullptr;
    Colour skyTop;
    Colour skyBottom;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    // The sun's light (a default sun's without one).
    glm::vec3 sunColour{1.0f};
    glm::vec3 ambientSky{0.5f};
    glm::vec3 ambientGround{0.4f};
    float shadowStrength = 0.75f;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::mat4 lightViewProjection{1.0f};
    float shadowRange = 1.0f;      // half the side of the square the shadow map covers, in metres
    std::vector<Item> casters;     // everything that casts, seen by the sun or not
    std::vector<Item> opaque;      // in view, nearest first
    std::vector<Item> transparent; // in view, farthest first
    // What this frame draws again of the last one (see ChangedArea), and whether that is all.
    PixelRect area;
    bool whole = true;
};

struct GlRenderer::Impl {
    Engine* engine = nullptr;
    // Opaque surfaces, lit at their corners; transparent ones, lit per pixel on both sides.
    MeshProgram texturedMesh;
    MeshProgram plainMesh;
    MeshProgram texturedClear;
    MeshProgram plainClear;
    bool transparentFailed = false;
    GLuint depthProgram = 0;
    GLint depthModel = -1;
    GLint depthViewProjection = -1;
    QuadProgram texturedQuads;
    QuadProgram plainQuads;
    // The sun's depth maps: still casters alone, and the one surfaces sample (the still one, or a
    // copy of it with the moving casters drawn in).
    ShadowLayer stillShadow;
    ShadowLayer movingShadow;
    const ShadowLayer* sampledShadow = nullptr;
    bool stillDrawn = false;
    glm::mat4 stillMatrix{1.0f};
    QuadStream skyStream;
    QuadStream particleStream;
    QuadStream interfaceStream;
    InterfaceAtlas atlas;
    std::vector<ImagePtr> atlasImages;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Image*, GpuTexture> textures;
    std::unordered_map<const Image*, OpaqueCore> opaqueCores;
    std::unordered_map<PatchKey, UniformPatch, PatchKeyHash> uniformPatches;
    std::unordered_map<std::string, std::shared_ptr<Image>> pictures;
    std::shared_ptr<Image> white;
    std::shared_ptr<Image> dot;
    std::vector<QuadVertex> vertices;
    // Each caster's place as last seen, to tell what moves, and whether (and where) the still
    // layer holds it. Casters are still once they have kept their place for a while.
    struct CasterHistory {
        std::uint64_t stamp = 0;
        std::uint64_t version = 0;
        const GpuMesh* gpu = nullptr;
        std::uint64_t movedFrame = 0;
        std::uint64_t seenFrame = 0;
        bool inStill = false;
        TexelRect stillFootprint;
        // Its box in the world while the still layer holds it: where that shadow could fall.
        std::array<glm::vec3, 8> stillCorners{};
    };
    std::unordered_map<const MeshRenderer*, CasterHistory> casterHistory;
    std::vector<TexelRect> dirty;
    // The moving layer is the still one but where the moving casters were last drawn into it.
    bool movingMatchesStill = false;
    std::vector<TexelRect> movingDrawn;
    std::uint64_t frameNumber = 0;
    // This frame's moving casters (into the frame's View), whether the still layer was redrawn
    // whole or slid, and the world boxes of the casters it lost (the shadow each patch took away).
    std::vector<const Item*> movingCasters;
    bool stillRedrawn = false;
    std::vector<std::array<glm::vec3, 8>> patchedCasters;
    SceneTarget sceneTarget;
    bool targetFailed = false;
    ChangedArea changed;
    ChangedArea::Key keyScratch;
    ChangedArea::Key viewKey;
    std::vector<ShadowFloor> floors;
    std::vector<ShadowReceiver> receivers;
    std::vector<Quad2D> lastQuads;
    std::vector<std::uint64_t> lastQuadVersions;
    PixelRect lastParticles;

    RenderStats* stats = nullptr;

    GpuMesh* Upload(const MeshPtr& mesh) {
        GpuMesh& gpu = meshes[mesh.get()];
        if (gpu.vao != 0 && !gpu.mesh.expired() && gpu.version == mesh->Version()) {
            return gpu.valid ? &gpu : nullptr;
        }
        if (gpu.vao == 0) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vertexBuffer);
            glGenBuffers(1, &gpu.indexBuffer);
        }
        gpu.mesh = mesh;
        gpu.version = mesh->Version();
        gpu.valid = mesh->IsValid();
        gpu.ranges.clear();
        ++stats->meshesUploaded;
        if (!gpu.valid) {
            engine->GetLog().Error("A mesh with mismatched arrays or bad indices is not drawn");
            return nullptr;
        }
        gpu.floorShape = MeshFloorShape(*mesh);
        const std::size_t count = mesh->Vertices().size();
        std::vector<float> interleaved;
        interleaved.reserve(count * 8);
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3& p = mesh->Vertices()[i];
            const glm::vec3& n = mesh->Normals()[i];
            const glm::vec2& t = mesh->UV()[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
        }
        std::vector<std::int32_t> indices;
        for (const auto& list : mesh->AllTriangles()) {
            gpu.ranges.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(list.size()));
            indices.insert(indices.end(), list.begin(), list.end());
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::int32_t)),
                     indices.data(), GL_STATIC_DRAW);
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        glBindVertexArray(0);
        return &gpu;
    }

    // The image's texture, bound. Mipmaps only for an image drawn smaller than itself (a surface
    // at a slant or far away, a flag shrunk to a label): the interface's panels and text are
    // drawn at their own size and do without, and building mipmaps is slow on a software
    // rasteriser and costs a third more memory. Made once an image first needs them.
    GLuint Texture(const ImagePtr& image, bool minified) {
        GpuTexture& gpu = textures[image.get()];
        const bool current = gpu.texture != 0 && !gpu.image.expired() && gpu.version == image->Version();
        if (gpu.texture == 0) {
            glGenTextures(1, &gpu.texture);
        }
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        if (!current) {
            gpu.image = image;
            gpu.version = image->Version();
            gpu.mipmaps = false;
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Row 0 (the image's top) lands at t = 0: interface v0 = 0 is the top of the picture.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, image->Pixels());
            ++stats->texturesUploaded;
            stats->texelsUploaded += static_cast<long>(image->Width()) * image->Height();
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (minified && !gpu.mipmaps) {
            stats->texelsUploaded += static_cast<long>(image->Width()) * image->Height() / 3;
            UploadMipmaps(*image);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            gpu.mipmaps = true;
        }
        return gpu.texture;
    }

    // A picture's pixels, loaded once; a picture that cannot be read is reported once and drawn plain.
    ImagePtr PictureImage(const Picture& picture) {
        auto it = pictures.find(picture.path);
        if (it != pictures.end()) {
            return it->second ? it->second : white;
        }
        std::shared_ptr<Image> image;
        auto file = engine->GetResources().FindFile(picture.path, ".png");
        std::string error;
        if (!file) {
            error = file.Error().Message();
        } else {
            image = LoadImageFile(file.Value(), error);
        }
        if (!image) {
            engine->GetLog().Error("Cannot load picture \"" + picture.path + "\": " + error);
        }
        pictures.emplace(picture.path, image);
        return image ? image : white;
    }

    // The material's texture, or null for a plain colour.
    ImagePtr MaterialImage(const Material& material) {
        if (material.image) {
            return material.image;
        }
        if (!material.picture.Empty()) {
            return PictureImage(material.picture);
        }
        return nullptr;
    }

    // Drops GPU copies of meshes and images nobody holds any more.
    void Collect() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.mesh.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vertexBuffer);
                glDeleteBuffers(1, &it->second.indexBuffer);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.image.expired()) {
                glDeleteTextures(1, &it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(opaqueCores, [](const auto& entry) { return entry.second.image.expired(); });
        std::erase_if(uniformPatches, [](const auto& entry) { return entry.second.image.expired(); });
    }

    // The see-through surfaces' programs, built when the first is drawn: no level has any, and
    // each linked program holds most of a megabyte of the driver's memory.
    bool TransparentPrograms(bool gles) {
        if (texturedClear.id == 0 && !transparentFailed) {
            std::string error;
            if (!texturedClear.Build(gles, "#define TEXTURED\n", error) ||
                !plainClear.Build(gles, "", error)) {
                transparentFailed = true;
                engine->GetLog().Error("See-through surfaces are not drawn: " + error);
            }
        }
        return !transparentFailed;
    }

    // The colour a quad's picture shows it in everywhere, if it is one colour there.
    std::optional<Colour> UniformColourOf(const Quad2D& quad) {
        const PatchKey key{quad.image.get(), quad.u0, quad.v0, quad.u1, quad.v1};
        UniformPatch& patch = uniformPatches[key];
        if (patch.image.expired() || patch.version != quad.image->Version() ||
            patch.image.lock() != quad.image) {
            patch = FindUniformPatch(*quad.image, key);
            patch.image = quad.image;
            patch.version = quad.image->Version();
        }
        if (!patch.uniform) {
            return std::nullopt;
        }
        return Colour{quad.colour.r * patch.colour.r, quad.colour.g * patch.colour.g,
                      quad.colour.b * patch.colour.b, quad.colour.a * patch.colour.a};
    }

    const OpaqueCore& CoreOf(const ImagePtr& image) {
        OpaqueCore& core = opaqueCores[image.get()];
        if (core.image.expired() || core.version != image->Version() || core.image.lock() != image) {
            core = FindOpaqueCore(*image);
            core.image = image;
            core.version = image->Version();
        }
        return core;
    }
};

GlRenderer::GlRenderer(Engine& engine, Window& window) : _impl(std::make_unique<Impl>()), _window(window) {
    Impl& r = *_impl;
    const bool gles = window.IsGles();
    r.engine = &engine;
    r.stats = &_stats;
    r.depthProgram = Link(detail::DepthVertexShader, detail::DepthFragmentShader, gles, "", _error);
    if (!r.texturedMesh.Build(gles, "#define TEXTURED\n#define VERTEX_LIGHT\n", _error) ||
        !r.plainMesh.Build(gles, "#define VERTEX_LIGHT\n", _error) ||
        !r.texturedQuads.Build(gles, "#define TEXTURED\n", _error) || !r.plainQuads.Build(gles, "", _error) ||
        r.depthProgram == 0) {
        return;
    }
    r.depthModel = glGetUniformLocation(r.depthProgram, "uModel");
    r.depthViewProjection = glGetUniformLocation(r.depthProgram, "uViewProjection");

    if (!r.stillShadow.Create(ShadowMapSize) || !r.movingShadow.Create(ShadowMapSize)) {
        _error = "the shadow map framebuffer is incomplete";
        return;
    }
    r.sampledShadow = &r.stillShadow;
    // A patch of the still layer is cleared inside a scissor, which the driver does by drawing
    // a rectangle with a program of its own: compiled here, not in the frame that first needs it.
    glBindFramebuffer(GL_FRAMEBUFFER, r.stillShadow.framebuffer);
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    r.skyStream.Create();
    r.particleStream.Create();
    r.interfaceStream.Create();
    r.atlas.Create();

    auto white = std::make_shared<Image>(1, 1);
    std::memset(white->Pixels(), 255, 4);
    r.white = white;
    r.dot = MakeDot();
    _ok = true;
}

GlRenderer::~GlRenderer() {
    Impl& r = *_impl;
    for (auto& [mesh, gpu] : r.meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    for (auto& [image, gpu] : r.textures) {
        glDeleteTextures(1, &gpu.texture);
    }
    r.stillShadow.Destroy();
    r.movingShadow.Destroy();
    r.sceneTarget.Destroy();
    r.skyStream.Destroy();
    r.particleStream.Destroy();
    r.interfaceStream.Destroy();
    r.atlas.Destroy();
    for (GLuint program : {r.texturedMesh.id, r.plainMesh.id, r.texturedClear.id, r.plainClear.id,
                           r.depthProgram, r.texturedQuads.id, r.plainQuads.id}) {
        glDeleteProgram(program);
    }
}

// One frame, pass by pass. The sky goes after the opaque surfaces, where the depth test leaves
// it only the pixels nothing covers; everything blended goes after both.
void GlRenderer::DrawFrame(const RenderTarget& target, Scene& scene, const DrawList2D& interface,
                           Colour cover) {
    Impl& r = *_impl;
    _stats = {};
    r.Collect();
    View view = PrepareView(target, scene);
    if (!r.sceneTarget.Fit(target.width, target.height) && !r.targetFailed) {
        r.targetFailed = true;
        r.engine->GetLog().Error("The frame's framebuffer cannot be made: every frame is drawn whole");
    }
    const auto timed = [this](int pass, auto&& draw) {
        const auto start = _passTimings ? PassClock::now() : PassClock::time_point{};
        draw();
        if (_passTimings) {
            glFinish();
            _stats.passMilliseconds[static_cast<std::size_t>(pass)] =
                std::chrono::duration<double, std::milli>(PassClock::now() - start).count();
        }
    };
    timed(0, [&] { DrawShadowMap(view); });
    view.area = FindChangedArea(view, scene, interface, cover);
    view.whole = view.area == PixelRect{0, 0, target.width, target.height};
    _stats.redrawnPixels = view.area.Area();
    if (!view.area.Empty()) {
        // Scissored, each pass leaves the rest of the last frame as it was.
        if (!view.whole) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(view.area.x0, view.area.y0, view.area.x1 - view.area.x0, view.area.y1 - view.area.y0);
        }
        timed(1, [&] {
            DrawOccluders(view, interface);
            DrawOpaque(view);
        });
        timed(2, [&] { DrawSky(view); });
        timed(3, [&] { DrawTransparent(view); });
        timed(4, [&] { DrawParticles(view, scene); });
        timed(5, [&] { DrawInterface(view, interface, cover); });
        glDisable(GL_SCISSOR_TEST);
    }
    if (r.sceneTarget.framebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneTarget.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// What changed on screen since the last drawn frame: all of it when the view, the light, the
// whole of the still shadows or the fader's cover did; else the places of the meshes, moving
// shadows, patched still shadows, particles and interface quads that moved, changed, came or went.
PixelRect GlRenderer::FindChangedArea(const View& view, Scene& scene, const DrawList2D& interface,
                                      Colour cover) {
    Impl& r = *_impl;
    ChangedArea& changed = r.changed;
    const RenderTarget& target = view.target;
    changed.Begin(target.width, target.height);
    ChangedArea::Key& key = r.keyScratch;
    key.clear();
    AddToKey(key, view.camera != nullptr);
    AddToKey(key, view.viewProjection);
    AddToKey(key, view.lightViewProjection);
    AddToKey(key, view.lightDirection);
    AddToKey(key, view.sunColour);
    AddToKey(key, view.ambientSky);
    AddToKey(key, view.ambientGround);
    AddToKey(key, view.shadowStrength);
    AddToKey(key, view.skyTop);
    AddToKey(key, view.skyBottom);
    AddToKey(key, view.camera != nullptr ? view.camera->farPlane : 0.0f);
    AddToKey(key, target.pixelScale);
    AddToKey(key, cover);
    if (key != r.viewKey || r.stillRedrawn || _redrawWhole || r.sceneTarget.framebuffer == 0) {
        changed.Whole();
        r.viewKey = key;
    }

    // Meshes in view: where they stand, their mesh and everything their materials show.
    float lowestY = std::numeric_limits<float>::max();
    for (const std::vector<Item>* items : {&view.opaque, &view.transparent}) {
        for (const Item& item : *items) {
            lowestY = std::min(lowestY, item.worldLow.y);
            key.clear();
            AddToKey(key, item.model);
            AddToKey(key, item.gpu);
            AddToKey(key, item.gpu->version);
            for (const MaterialPtr& material : item.renderer->materials) {
                AddToKey(key, material.get());
                if (!material) {
                    continue;
                }
                AddToKey(key, material->colour);
                AddToKey(key, material->image.get());
                AddToKey(key, material->image ? material->image->Version() : 0);
                AddToKey(key, std::hash<std::string>()(material->picture.path));
                AddToKey(key, (material->transparent ? 1 : 0) + (material->unlit ? 2 : 0));
            }
            if (ChangedArea::Holds* holds = changed.Track(item.renderer, 0, key, item.screen)) {
                holds->push_back(item.gpu->mesh.lock());
                for (const MaterialPtr& material : item.renderer->materials) {
                    holds->push_back(material);
                    if (material) {
                        holds->push_back(material->image);
                    }
                }
            }
        }
    }

    // A moving caster's shadow falls within the column of sun rays from its box (see
    // ShadowColumn), grown by the soft edge and the lookups' offset.
    const float edge = 4.0f * 2.0f * view.shadowRange / ShadowMapSize + 0.1f;
    // Still, shadow-casting, opaque meshes in view whose top is a flat cover, standing upright,
    // and the boxes of everything in view.
    std::vector<ShadowFloor>& floors = r.floors;
    std::vector<ShadowReceiver>& receivers = r.receivers;
    floors.clear();
    receivers.clear();
    if (!r.movingCasters.empty() || !r.patchedCasters.empty()) {
        for (const Item& item : view.opaque) {
            const glm::mat4& m = item.model;
            const bool upright = std::abs(m[0].y) < 1e-5f && std::abs(m[2].y) < 1e-5f &&
                                 std::abs(m[1].x) < 1e-5f && std::abs(m[1].z) < 1e-5f && m[1].y > 0.0f;
            const FloorShape& shape = item.gpu->floorShape;
            if (shape.outline.empty() || !upright ||
                std::any_of(r.movingCasters.begin(), r.movingCasters.end(),
                            [&item](const Item* moving) { return moving->renderer == item.renderer; })) {
                continue;
            }
            ShadowFloor floor;
            floor.outline = &shape.outline;
            // The outline's corners land at the top when placed at y 0 of a matrix raised to it.
            floor.floorToWorld = m;
            floor.floorToWorld[3] += m[1] * shape.top;
            floor.top = (m * glm::vec4(0.0f, shape.top, 0.0f, 1.0f)).y;
            floor.bottom = (m * glm::vec4(0.0f, shape.bottom, 0.0f, 1.0f)).y;
            floor.casts =
                item.renderer->castShadows && !OutsideClip(view.lightViewProjection * m, *item.bounds);
            const glm::vec4 eye = glm::inverse(floor.floorToWorld) * glm::vec4(view.cameraPosition, 1.0f);
            floor.hides =
                view.cameraPosition.y > floor.top && InsideOutline(shape.outline, {eye.x, eye.z}, 0.0f);
            if (floor.casts || floor.hides) {
                floors.push_back(floor);
            }
        }
        for (const std::vector<Item>* items : {&view.opaque, &view.transparent}) {
            for (const Item& item : *items) {
                receivers.push_back({item.worldLow, item.worldHigh});
            }
        }
    }
    const bool shadowsLit = view.lightDirection.y < -0.05f && lowestY < std::numeric_limits<float>::max();
    const auto columnRect = [&](const std::array<glm::vec3, 8>& corners) {
        if (!shadowsLit) {
            return PixelRect{0, 0, target.width, target.height};
        }
        const float bottom =
            ShadowColumnBottom(corners, view.lightDirection, edge, floors, receivers, lowestY);
        const std::array<glm::vec3, 16> column =
            ShadowColumnCorners(corners, view.lightDirection, edge, bottom);
        return ScreenRect(view.viewProjection, column.data(), 16, target);
    };
    // A caster the still layer lost: its shadow there is gone from the column under where it stood.
    for (const std::array<glm::vec3, 8>& corners : r.patchedCasters) {
        changed.Add(columnRect(corners));
    }
    for (const Item* caster : r.movingCasters) {
        key.clear();
        AddToKey(key, caster->model);
        AddToKey(key, caster->gpu);
        AddToKey(key, caster->gpu->version);
        // Where it stood last frame, in the same view: its column is the one worked out then,
        // unless the still layer lost casters, which may have been floors its column stopped on.
        if (!changed.IsWhole() && r.patchedCasters.empty() && changed.Keep(caster->renderer, 1, key)) {
            continue;
        }
        const std::array<glm::vec3, 8> local = Corners(*caster->bounds);
        std::array<glm::vec3, 8> corners;
        for (std::size_t i = 0; i < 8; ++i) {
            corners[i] = glm::vec3(caster->model * glm::vec4(local[i], 1.0f));
        }
        const PixelRect rect = columnRect(corners);
        if (ChangedArea::Holds* holds = changed.Track(caster->renderer, 1, key, rect)) {
            holds->push_back(caster->gpu->mesh.lock());
        }
    }

    // Particles: wherever they were and are.
    PixelRect particles;
    for (const ParticleEffect* effect : scene.FindComponents<ParticleEffect>()) {
        for (const ParticleEffect::Particle& p : effect->Particles()) {
            const Bounds around{p.position, glm::vec3(effect->SizeOf(p) * 0.75f)};
            const std::array<glm::vec3, 8> corners = Corners(around);
            particles.Add(ScreenRect(view.viewProjection, corners.data(), 8, target));
        }
    }
    changed.Add(r.lastParticles);
    changed.Add(particles);
    r.lastParticles = particles;

    // Interface quads: past the run they begin with and the run they end with in common with the
    // last frame's (a bubble or a label coming or going shifts the ones after it), the rest
    // changed.
    const std::vector<Quad2D>& now = interface.quads;
    const std::vector<Quad2D>& before = r.lastQuads;
    std::size_t head = 0;
    while (head < now.size() && head < before.size() &&
           SameQuad(before[head], r.lastQuadVersions[head], now[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < now.size() - head && tail < before.size() - head &&
           SameQuad(before[before.size() - 1 - tail], r.lastQuadVersions[before.size() - 1 - tail],
                    now[now.size() - 1 - tail])) {
        ++tail;
    }
    for (std::size_t i = head; i + tail < before.size(); ++i) {
        changed.Add(QuadRect(before[i], target));
    }
    for (std::size_t i = head; i + tail < now.size(); ++i) {
        changed.Add(QuadRect(now[i], target));
    }
    r.lastQuads = interface.quads;
    r.lastQuadVersions.clear();
    for (const Quad2D& quad : interface.quads) {
        r.lastQuadVersions.push_back(quad.image ? quad.image->Version() : 0);
    }
    return changed.End();
}

GlRenderer::View GlRenderer::PrepareView(const RenderTarget& target, Scene& scene) {
    Impl& r = *_impl;
    View view;
    view.target = target;
    view.aspect = static_cast<float>(target.width) / static_cast<float>(std::max(1, target.height));
    view.camera = Camera::Main(scene);
    const Camera fallback;
    view.skyTop = view.camera != nullptr ? view.camera->clearTop : fallback.clearTop;
    view.skyBottom = view.camera != nullptr ? view.camera->clearBottom : fallback.clearBottom;
    if (view.camera == nullptr) {
        return view;
    }
    view.view = view.camera->ViewMatrix();
    view.projection = view.camera->ProjectionMatrix(view.aspect);
    view.viewProjection = view.projection * view.view;
    view.cameraPosition = view.camera->Object().Position();

    const SunLight* sun = scene.FindComponent<SunLight>();
    view.lightDirection = sun != nullptr
                              ? glm::normalize(sun->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f))
                              : glm::normalize(glm::vec3(-0.3f, -1.0f, -0.4f));
    const SunLight defaultSun;
    const SunLight& light = sun != nullptr ? *sun : defaultSun;
    view.sunColour = Rgb(light.colour) * light.intensity;
    view.ambientSky = Rgb(light.ambientSky);
    view.ambientGround = Rgb(light.ambientGround);
    view.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);

    // The shadow map covers a square of the world around the point the camera looks at.
    const glm::vec3 cameraForward = view.camera->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    const float range = std::max(1.0f, light.shadowRange);
    view.shadowRange = range;
    const glm::vec3 focus = view.cameraPosition + cameraForward * range * 0.8f;
    const glm::vec3 up = std::abs(view.lightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightRotation = glm::lookAt(glm::vec3(0.0f), view.lightDirection, up);
    // The focus moves in steps of many whole texels across the light: shadow edges
    // stay still while the camera glides, and the map is drawn again only when it crosses a step
    // (the square reaches far enough past the view to spare the eighth of it a step can shift).
    const float stepWorld = 2.0f * range * static_cast<float>(ShadowFocusStepTexels) / ShadowMapSize;
    const glm::vec3 focusInLight = glm::vec3(lightRotation * glm::vec4(focus, 1.0f));
    glm::vec3 lightFocus = glm::round(focusInLight / stepWorld) * stepWorld;
    // Along the light the box reaches twice as far, and its depth moves in steps of the whole
    // range: seldom, since that changes every depth in the map, while a step across only slides
    // the map over (see DrawShadowMap).
    lightFocus.z = std::round(focusInLight.z / range) * range;
    // The box around it: range on every side across the light, twice that along it.
    view.lightViewProjection =
        glm::ortho(lightFocus.x - range, lightFocus.x + range, lightFocus.y - range, lightFocus.y + range,
                   -lightFocus.z - range * 2.0f + 0.1f, -lightFocus.z + range * 2.0f) *
        lightRotation;

    for (MeshRenderer* renderer : scene.FindComponents<MeshRenderer>()) {
        const MeshFilter* filter = renderer->Object().GetComponent<MeshFilter>();
        if (filter == nullptr || !filter->SharedMesh()) {
            continue;
        }
        const GpuMesh* gpu = r.Upload(filter->SharedMesh());
        if (gpu == nullptr) {
            continue;
        }
        Item item;
        item.renderer = renderer;
        item.gpu = gpu;
        item.bounds = &filter->SharedMesh()->GetBounds();
        item.model = renderer->Object().LocalToWorld();
        item.stamp = renderer->Object().WorldStamp();
        const glm::vec3 centre = glm::vec3(item.model * glm::vec4(item.bounds->center, 1.0f));
        item.distance = glm::length(centre - view.cameraPosition);
        const bool transparent =
            std::any_of(renderer->materials.begin(), renderer->materials.end(),
                        [](const MaterialPtr& m) { return m && (m->transparent || m->colour.a < 1.0f); });
        if (!transparent && renderer->castShadows) {
            view.casters.push_back(item);
        }
        // Off screen, it is neither shaded nor sent down the pipeline.
        const glm::mat4 objectToClip = view.viewProjection * item.model;
        if (OutsideClip(objectToClip, *item.bounds)) {
            continue;
        }
        const std::array<glm::vec3, 8> corners = Corners(*item.bounds);
        item.screen = ScreenRect(objectToClip, corners.data(), 8, view.target);
        item.worldLow = glm::vec3(std::numeric_limits<float>::max());
        item.worldHigh = -item.worldLow;
        for (const glm::vec3& corner : corners) {
            const glm::vec3 world = glm::vec3(item.model * glm::vec4(corner, 1.0f));
            item.worldLow = glm::min(item.worldLow, world);
            item.worldHigh = glm::max(item.worldHigh, world);
        }
        (transparent ? view.transparent : view.opaque).push_back(item);
    }
    // Nearest first, so the depth test turns away what lies behind and little is shaded twice.
    std::sort(view.opaque.begin(), view.opaque.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    // Transparent surfaces: back to front.
    std::sort(view.transparent.begin(), view.transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    return view;
}

// The sun's depth map in two layers: the still casters, and the moving ones (a windmill's sails,
// a contestant's gestures) drawn each frame over a copy of it. The still layer is drawn whole
// only when the sun's box moves along the light; when it slides across (the camera crossing a
// focus step) the layer slides with it and the strip it uncovers is drawn. A caster that comes to rest
// is drawn into it, and one that starts moving or goes leaves the rectangle it covered there to
// be cleared and drawn again from the casters reaching into it. The layer is then what a whole
// redraw would give, at the cost of one contestant's patch. Most frames of a turn draw neither.
void GlRenderer::DrawShadowMap(const View& view) {
    Impl& r = *_impl;
    r.movingCasters.clear();
    r.stillRedrawn = false;
    r.patchedCasters.clear();
    if (view.camera == nullptr) {
        return;
    }
    const std::uint64_t frame = ++r.frameNumber;
    std::vector<TexelRect>& dirty = r.dirty;
    dirty.clear();
    bool whole = !r.stillDrawn;
    int shiftX = 0;
    int shiftY = 0;
    if (!whole && view.lightViewProjection != r.stillMatrix) {
        whole = !TexelShift(r.stillMatrix, view.lightViewProjection, shiftX, shiftY);
    }
    if (!whole && (shiftX != 0 || shiftY != 0)) {
        // The focus stepped across the light: the still layer is copied over by the step into
        // the other layer, which becomes the still one, and the strips it uncovers are drawn.
        const int x0 = std::max(0, -shiftX);
        const int y0 = std::max(0, -shiftY);
        const int x1 = std::min(ShadowMapSize, ShadowMapSize - shiftX);
        const int y1 = std::min(ShadowMapSize, ShadowMapSize - shiftY);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.stillShadow.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.movingShadow.framebuffer);
        glBlitFramebuffer(x0, y0, x1, y1, x0 + shiftX, y0 + shiftY, x1 + shiftX, y1 + shiftY,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        std::swap(r.stillShadow, r.movingShadow);
        if (shiftX > 0) {
            dirty.push_back({0, 0, shiftX, ShadowMapSize});
        } else if (shiftX < 0) {
            dirty.push_back({ShadowMapSize + shiftX, 0, ShadowMapSize, ShadowMapSize});
        }
        if (shiftY > 0) {
            dirty.push_back({0, 0, ShadowMapSize, shiftY});
        } else if (shiftY < 0) {
            dirty.push_back({0, ShadowMapSize + shiftY, ShadowMapSize, ShadowMapSize});
        }
        const auto slide = [](int t, int by) { return std::clamp(t + by, 0, ShadowMapSize); };
        for (auto& [renderer, history] : r.casterHistory) {
            TexelRect& rect = history.stillFootprint;
            rect = {slide(rect.x0, shiftX), slide(rect.y0, shiftY), slide(rect.x1, shiftX),
                    slide(rect.y1, shiftY)};
        }
        r.stillMatrix = view.lightViewProjection;
        _stats.shadowMapSlid = true;
    }
    struct Caster {
        const Item* item;
        TexelRect footprint;
    };
    std::vector<Caster> still;
    std::vector<const Item*> joining;
    std::vector<const Item*> moving;
    for (const Item& item : view.casters) {
        const glm::mat4 objectToLight = view.lightViewProjection * item.model;
        if (OutsideClip(objectToLight, *item.bounds)) {
            continue;
        }
        Impl::CasterHistory& history = r.casterHistory[item.renderer];
        if (history.stamp != item.stamp || history.version != item.gpu->version || history.gpu != item.gpu) {
            history.stamp = item.stamp;
            history.version = item.gpu->version;
            history.gpu = item.gpu;
            history.movedFrame = frame;
        }
        history.seenFrame = frame;
        if (frame - history.movedFrame < StillAfterFrames) {
            if (history.inStill) {
                dirty.push_back(history.stillFootprint);
                r.patchedCasters.push_back(history.stillCorners);
                history.inStill = false;
            }
            moving.push_back(&item);
            continue;
        }
        const TexelRect footprint = Footprint(objectToLight, *item.bounds);
        if (!history.inStill) {
            joining.push_back(&item);
            history.inStill = true;
            const std::array<glm::vec3, 8> local = Corners(*item.bounds);
            for (std::size_t i = 0; i < 8; ++i) {
                history.stillCorners[i] = glm::vec3(item.model * glm::vec4(local[i], 1.0f));
            }
        }
        history.stillFootprint = footprint;
        still.push_back({&item, footprint});
    }
    // Renderers gone or out of the sun's view are forgotten, their still shadows with them.
    std::erase_if(r.casterHistory, [frame, &dirty, &r](const auto& entry) {
        if (entry.second.seenFrame == frame) {
            return false;
        }
        if (entry.second.inStill) {
            dirty.push_back(entry.second.stillFootprint);
            r.patchedCasters.push_back(entry.second.stillCorners);
        }
        return true;
    });
    if (whole) {
        dirty.assign(1, TexelRect{0, 0, ShadowMapSize, ShadowMapSize});
        joining.clear();
        r.stillMatrix = view.lightViewProjection;
        r.stillDrawn = true;
        _stats.shadowMapDrawnWhole = true;
    }
    JoinOverlapping(dirty);

    const auto begin = [&r](const ShadowLayer& layer) {
        glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
        glViewport(0, 0, ShadowMapSize, ShadowMapSize);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // No culling: thin and open meshes (a sliced piece, a plane) still cast.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(r.depthProgram);
    };
    const auto draw = [&](const Item& item) {
        ++_stats.shadowCasters;
        glUniformMatrix4fv(r.depthModel, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(item.gpu->vao);
        for (const auto& [first, count] : item.gpu->ranges) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 4));
        }
    };
    if (!dirty.empty() || !joining.empty()) {
        begin(r.stillShadow);
        glUniformMatrix4fv(r.depthViewProjection, 1, GL_FALSE, glm::value_ptr(view.lightViewProjection));
        glEnable(GL_SCISSOR_TEST);
        for (const TexelRect& rect : dirty) {
            _stats.shadowTexelsDrawn += rect.Area();
            glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
            glClear(GL_DEPTH_BUFFER_BIT);
            for (const Caster& caster : still) {
                if (caster.footprint.Overlaps(rect)) {
                    draw(*caster.item);
                }
            }
        }
        glDisable(GL_SCISSOR_TEST);
        // Depth keeps the nearest, so a caster drawn over the layer as it is gives what a
        // whole redraw would.
        for (const Item* item : joining) {
            draw(*item);
        }
    }
    const bool stillChanged = whole || _stats.shadowMapSlid || !dirty.empty() || !joining.empty();
    // What the surfaces see changes only where the still layer was cleared and drawn again: a
    // caster joining it was in the moving layer at the same place the frame before. A patch
    // changes only the shadow of the casters it lost (the others are drawn back as they were).
    r.stillRedrawn = whole || _stats.shadowMapSlid;
    if (r.stillRedrawn) {
        r.patchedCasters.clear();
    }
    r.movingCasters = moving;
    if (moving.empty()) {
        r.sampledShadow = &r.stillShadow;
        r.movingMatchesStill = r.movingMatchesStill && !stillChanged;
    } else {
        // The moving layer is the still one with the moving casters drawn over it. While the
        // still layer keeps, only where they were drawn last is copied back from it; else all.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.stillShadow.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.movingShadow.framebuffer);
        if (stillChanged || !r.movingMatchesStill) {
            r.movingDrawn.assign(1, TexelRect{0, 0, ShadowMapSize, ShadowMapSize});
        }
        JoinOverlapping(r.movingDrawn);
        for (const TexelRect& rect : r.movingDrawn) {
            _stats.shadowTexelsCopied += rect.Area();
            glBlitFramebuffer(rect.x0, rect.y0, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y1,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
        r.movingDrawn.clear();
        for (const Item* item : moving) {
            r.movingDrawn.push_back(Footprint(view.lightViewProjection * item->model, *item->bounds));
        }
        r.movingMatchesStill = true;
        begin(r.movingShadow);
        glUniformMatrix4fv(r.depthViewProjection, 1, GL_FALSE, glm::value_ptr(view.lightViewProjection));
        for (const Item* item : moving) {
            draw(*item);
        }
        r.sampledShadow = &r.movingShadow;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Lit surfaces, the textured ones through the textured program and the rest through the plain one.
void GlRenderer::DrawMeshes(const View& view, const std::vector<Item>& items, bool transparent) {
    Impl& r = *_impl;
    const MeshProgram& texturedProgram = transparent ? r.texturedClear : r.texturedMesh;
    const MeshProgram& plainProgram = transparent ? r.plainClear : r.plainMesh;
    // Far things melt into the sky's horizon colour.
    const glm::vec3 fog = Rgb(view.skyBottom);
    for (const MeshProgram* program : {&texturedProgram, &plainProgram}) {
        glUseProgram(program->id);
        glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        glUniformMatrix4fv(program->lightViewProjection, 1, GL_FALSE,
                           glm::value_ptr(view.lightViewProjection));
        glUniform3fv(program->lightDirection, 1, glm::value_ptr(view.lightDirection));
        glUniform3fv(program->sunColour, 1, glm::value_ptr(view.sunColour));
        glUniform3fv(program->ambientSky, 1, glm::value_ptr(view.ambientSky));
        glUniform3fv(program->ambientGround, 1, glm::value_ptr(view.ambientGround));
        glUniform1f(program->shadowStrength, view.shadowStrength);
        glUniform1f(program->shadowTexel, 1.0f / ShadowMapSize);
        glUniform3fv(program->cameraPosition, 1, glm::value_ptr(view.cameraPosition));
        glUniform3fv(program->fogColour, 1, glm::value_ptr(fog));
        glUniform1f(program->fogStart, view.camera->farPlane * 0.15f);
        glUniform1f(program->fogEnd, view.camera->farPlane * 0.8f);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, r.sampledShadow->texture);
    glActiveTexture(GL_TEXTURE0);

    const Material plain;
    const MeshProgram* current = nullptr;
    for (const Item& item : items) {
        // Wholly outside what this frame draws again: its pixels are kept from the last frame.
        if (!view.whole && !item.screen.Overlaps(view.area)) {
            continue;
        }
        ++_stats.meshesDrawn;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        bool placed = false;
        glBindVertexArray(item.gpu->vao);
        const auto& materials = item.renderer->materials;
        for (std::size_t k = 0; k < item.gpu->ranges.size(); ++k) {
            const MaterialPtr* chosen =
                materials.empty() ? nullptr : &materials[std::min(k, materials.size() - 1)];
            const Material& material = chosen != nullptr && *chosen ? **chosen : plain;
            const ImagePtr image = r.MaterialImage(material);
            const MeshProgram* program = image ? &texturedProgram : &plainProgram;
            if (program != current) {
                glUseProgram(program->id);
                current = program;
                placed = false;
            }
            if (!placed) {
                glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(item.model));
                glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
                placed = true;
            }
            glUniform4f(program->colour, material.colour.r, material.colour.g, material.colour.b,
                        material.colour.a);
            glUniform1i(program->unlit, material.unlit ? 1 : 0);
            if (image) {
                r.Texture(image, true);
            }
            const auto& [first, count] = item.gpu->ranges[k];
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 4));
        }
    }
    glBindVertexArray(0);
}

// At least this opaque, an interface quad hides the scene under it: the question panel lets 3 % of
// the scene through, and the sky's horizon colour shows through in its place (at most a few
// levels of a channel apart).
constexpr float OccluderAlpha = 0.95f;

// A run of plain interface quads at least this large (in pixels) is drawn without a texture; a
// smaller one samples the atlas's white patch, sparing the two program switches around it.
constexpr float UntexturedRunPixels = 20000.0f;

// The target cleared, and the interface's opaque parts (a panel, a card) marked nearest in depth:
// the scene under them would be hidden, so none of it is shaded there.
void GlRenderer::DrawOccluders(const View& view, const DrawList2D& interface) {
    Impl& r = *_impl;
    glBindFramebuffer(GL_FRAMEBUFFER, r.sceneTarget.framebuffer);
    glViewport(0, 0, view.target.width, view.target.height);
    glDepthMask(GL_TRUE);
    // The horizon colour: what a gap the sky does not reach (none, normally) would show.
    glClearColor(view.skyBottom.r, view.skyBottom.g, view.skyBottom.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    if (view.camera == nullptr) {
        return;
    }
    r.vertices.clear();
    for (const Quad2D& q : interface.quads) {
        if (q.colour.a < OccluderAlpha || q.rotationDegrees != 0.0f) {
            continue;
        }
        // The quad's part that shows fully opaque pixels, as fractions of it across and down.
        float left = 0.0f;
        float right = 1.0f;
        float top = 0.0f;
        float bottom = 1.0f;
        if (q.image) {
            const OpaqueCore& core = r.CoreOf(q.image);
            if (core.Empty(*q.image) || q.u1 <= q.u0 || q.v1 <= q.v0) {
                continue;
            }
            // The core in the image's uv, then in the part of the image the quad shows (a piece
            // of a nine-sliced panel shows a part).
            const float cu0 = static_cast<float>(core.insetX) / static_cast<float>(q.image->Width());
            const float cv0 = static_cast<float>(core.insetY) / static_cast<float>(q.image->Height());
            left = (std::max(q.u0, cu0) - q.u0) / (q.u1 - q.u0);
            right = (std::min(q.u1, 1.0f - cu0) - q.u0) / (q.u1 - q.u0);
            top = (std::max(q.v0, cv0) - q.v0) / (q.v1 - q.v0);
            bottom = (std::min(q.v1, 1.0f - cv0) - q.v0) / (q.v1 - q.v0);
        }
        // In the interface's window points; a pixel of margin against rounding at the edges.
        const float x0 = q.x + q.width * left + 1.0f;
        const float y0 = q.y + q.height * top + 1.0f;
        const float x1 = q.x + q.width * right - 1.0f;
        const float y1 = q.y + q.height * bottom - 1.0f;
        if (x1 <= x0 || y1 <= y0) {
            continue;
        }
        const QuadVertex a{x0, y0, -1, 1, 0, 0, 0, 0, 0, 1};
        const QuadVertex b{x1, y0, -1, 1, 0, 0, 0, 0, 0, 1};
        const QuadVertex c{x1, y1, -1, 1, 0, 0, 0, 0, 0, 1};
        const QuadVertex d{x0, y1, -1, 1, 0, 0, 0, 0, 0, 1};
        r.vertices.insert(r.vertices.end(), {a, b, c, a, c, d});
    }
    if (r.vertices.empty()) {
        return;
    }
    const float scale = view.target.pixelScale > 0.0f ? view.target.pixelScale : 1.0f;
    // z stays at -1 (the near plane): this ortho keeps z as it is.
    glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(view.target.width) / scale,
                                  static_cast<float>(view.target.height) / scale, 0.0f, -1.0f, 1.0f);
    screen[2][2] = 1.0f;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(r.plainQuads.id);
    glUniformMatrix4fv(r.plainQuads.transform, 1, GL_FALSE, glm::value_ptr(screen));
    r.interfaceStream.Fill(r.vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.vertices.size()));
    glBindVertexArray(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::DrawOpaque(const View& view) {
    if (view.camera == nullptr) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    DrawMeshes(view, view.opaque, false);
}

// The sky: the top colour at the top of the screen blending down to the bottom colour at the
// horizon, and the bottom colour below it, where fog melts the ground into it - the colour the
// target was cleared to, so only the band above the horizon is drawn. Drawn on the far plane
// after the opaque surfaces, so only the pixels they left open are filled.
void GlRenderer::DrawSky(const View& view) {
    Impl& r = *_impl;
    float horizon = -1.0f;
    if (view.camera != nullptr) {
        glm::vec3 flat = view.camera->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
        flat.y = 0.0f;
        if (glm::length(flat) > 1e-4f) {
            const glm::vec3 far = view.cameraPosition + glm::normalize(flat) * view.camera->farPlane * 0.9f;
            const glm::vec4 clip = view.viewProjection * glm::vec4(far, 1.0f);
            horizon = std::clamp(clip.y / clip.w, -1.0f, 1.0f);
        }
    }
    const auto band = [](std::vector<QuadVertex>& out, float y0, float y1, const Colour& c0,
                         const Colour& c1) {
        const QuadVertex a{-1, y0, 1, 1, 0, 0, c0.r, c0.g, c0.b, 1};
        const QuadVertex b{1, y0, 1, 1, 0, 0, c0.r, c0.g, c0.b, 1};
        const QuadVertex c{1, y1, 1, 1, 0, 0, c1.r, c1.g, c1.b, 1};
        const QuadVertex d{-1, y1, 1, 1, 0, 0, c1.r, c1.g, c1.b, 1};
        out.insert(out.end(), {a, b, c, a, c, d});
    };
    if (horizon >= 1.0f) {
        return;
    }
    r.vertices.clear();
    band(r.vertices, horizon, 1.0f, view.skyBottom, view.skyTop);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(r.plainQuads.id);
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(r.plainQuads.transform, 1, GL_FALSE, glm::value_ptr(identity));
    r.skyStream.Fill(r.vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Transparent surfaces: back to front, both sides, over what is already drawn.
void GlRenderer::DrawTransparent(const View& view) {
    if (view.camera == nullptr || view.transparent.empty() || !_impl->TransparentPrograms(_window.IsGles())) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(view, view.transparent, true);
    glDepthMask(GL_TRUE);
}

// Particles: camera-facing quads, built on the CPU in clip space, one batch per image.
void GlRenderer::DrawParticles(const View& view, Scene& scene) {
    Impl& r = *_impl;
    if (view.camera == nullptr) {
        return;
    }
    const glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    const glm::vec3 upward(view.view[0][1], view.view[1][1], view.view[2][1]);
    struct Batch {
        ImagePtr image;
        std::size_t first;
        std::size_t count;
    };
    std::vector<Batch> batches;
    r.vertices.clear();
    for (const ParticleEffect* effect : scene.FindComponents<ParticleEffect>()) {
        if (effect->Particles().empty()) {
            continue;
        }
        const ImagePtr image = effect->settings.image ? effect->settings.image : ImagePtr(r.dot);
        if (batches.empty() || batches.back().image != image) {
            batches.push_back({image, r.vertices.size(), 0});
        }
        for (const ParticleEffect::Particle& p : effect->Particles()) {
            ++_stats.particles;
            const Colour c = effect->ColourOf(p);
            const float half = effect->SizeOf(p) * 0.5f;
            const glm::vec3 corners[4] = {
                p.position + (-right - upward) * half, p.position + (right - upward) * half,
                p.position + (right + upward) * half, p.position + (-right + upward) * half};
            const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int index : {0, 1, 2, 0, 2, 3}) {
                const glm::vec4 clip = view.viewProjection * glm::vec4(corners[index], 1.0f);
                r.vertices.push_back(
                    {clip.x, clip.y, clip.z, clip.w, uvs[index].x, uvs[index].y, c.r, c.g, c.b, c.a});
            }
        }
        batches.back().count = r.vertices.size() - batches.back().first;
    }
    if (batches.empty()) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.texturedQuads.id);
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(r.texturedQuads.transform, 1, GL_FALSE, glm::value_ptr(identity));
    r.particleStream.Fill(r.vertices);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : batches) {
        r.Texture(batch.image, false);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// The interface, in window points scaled to pixels, then the fader's cover over everything.
// Consecutive quads with the same picture go in one draw call; the order is kept.
void GlRenderer::DrawInterface(const View& view, const DrawList2D& interface, Colour cover) {
    Impl& r = *_impl;
    const float scale = view.target.pixelScale > 0.0f ? view.target.pixelScale : 1.0f;
    const float width = static_cast<float>(view.target.width) / scale;
    const float height = static_cast<float>(view.target.height) / scale;
    // How each quad is drawn: from the atlas (its picture, or the white patch for a plain colour),
    // or from a texture of its own (pictures drawn shrunk, which need mipmaps, and big ones).
    struct Look {
        ImagePtr own;
        std::optional<Colour> uniform;
        bool minified = false;
        // Drawn by the program without a texture: a run of plain quads large enough that a
        // texture fetch over its pixels would cost more than the program switches around it.
        bool untextured = false;
    };
    // Every quad's look is chosen as in a frame drawn whole (a plain quad's program depends on the
    // run it is in, and the atlas keeps what is on screen); only the quads over the part of the
    // target drawn again are sent.
    const std::vector<Quad2D>& quads = interface.quads;
    std::vector<Look> looks;
    looks.reserve(quads.size());
    r.atlasImages.clear();
    const auto lookOf = [&](const Quad2D& quad) {
        Look look;
        // Drawn at well under its own size (a flag on a name plate): mipmapped. The texels the quad
        // shows against the pixels it covers: a nine-sliced panel's middle shows two texels over
        // hundreds of pixels.
        look.minified =
            quad.image && std::abs(quad.width) * scale * 1.5f <
                              std::abs(quad.u1 - quad.u0) * static_cast<float>(quad.image->Width());
        if (quad.image && !look.minified) {
            look.uniform = r.UniformColourOf(quad);
        }
        if (quad.image && !look.uniform) {
            if (look.minified || !InterfaceAtlas::Fits(*quad.image)) {
                look.own = quad.image;
            } else {
                r.atlasImages.push_back(quad.image);
            }
        }
        return look;
    };
    for (const Quad2D& quad : quads) {
        looks.push_back(lookOf(quad));
    }
    const auto plain = [&](std::size_t i) { return !quads[i].image || looks[i].uniform.has_value(); };
    for (std::size_t first = 0; first < looks.size();) {
        if (!plain(first)) {
            ++first;
            continue;
        }
        std::size_t end = first;
        float pixels = 0.0f;
        for (; end < looks.size() && plain(end); ++end) {
            pixels += std::abs(quads[end].width * quads[end].height) * scale * scale;
        }
        for (std::size_t i = first; i < end; ++i) {
            looks[i].untextured = pixels >= UntexturedRunPixels;
        }
        first = end;
    }
    std::sort(r.atlasImages.begin(), r.atlasImages.end());
    r.atlasImages.erase(std::unique(r.atlasImages.begin(), r.atlasImages.end()), r.atlasImages.end());
    // When the atlas starts over its pictures move, and a picture drawn from its new place can
    // differ by a level of a channel at a few pixels (rounding): those not drawn again this frame
    // keep the old level until they are, which looks the same and spares a whole frame.
    r.atlas.Hold(r.atlasImages);

    struct Batch {
        ImagePtr own;
        bool untextured;
        std::size_t first;
        std::size_t count;
        bool minified;
    };
    std::vector<Batch> batches;
    r.vertices.clear();
    const auto addQuad = [&](const Quad2D& q, Look look) {
        const InterfaceAtlas::Entry* entry = nullptr;
        if (q.image && !look.uniform && !look.own) {
            entry = r.atlas.Find(q.image);
            if (entry == nullptr) {
                look.own = q.image;
            }
        }
        if (batches.empty() || batches.back().own != look.own ||
            batches.back().untextured != look.untextured) {
            batches.push_back({look.own, look.untextured, r.vertices.size(), 0, false});
        }
        if (look.minified) {
            batches.back().minified = true;
        }
        _stats.texturedQuads2D += q.image && !look.uniform ? 1 : 0;
        const Colour colour = look.uniform ? *look.uniform : q.colour;
        const float cx = q.x + q.width * 0.5f;
        const float cy = q.y + q.height * 0.5f;
        const float angle = glm::radians(q.rotationDegrees);
        const float cs = std::cos(angle);
        const float sn = std::sin(angle);
        const glm::vec2 offsets[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        glm::vec2 uvs[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
        for (glm::vec2& uv : uvs) {
            if (entry != nullptr) {
                uv = r.atlas.Map(*entry, uv.x, uv.y, *q.image);
            } else if (!look.own) {
                uv = InterfaceAtlas::White();
            }
        }
        for (int index : {0, 1, 2, 0, 2, 3}) {
            const float ox = offsets[index].x * q.width;
            const float oy = offsets[index].y * q.height;
            r.vertices.push_back({cx + ox * cs - oy * sn, cy + ox * sn + oy * cs, 0.0f, 1.0f, uvs[index].x,
                                  uvs[index].y, colour.r, colour.g, colour.b, colour.a});
        }
        batches.back().count += 6;
    };
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (view.whole || QuadRect(quads[i], view.target).Overlaps(view.area)) {
            addQuad(quads[i], looks[i]);
        }
    }
    if (cover.a > 0.0f) {
        Quad2D full;
        full.x = -1.0f;
        full.y = -1.0f;
        full.width = width + 2.0f;
        full.height = height + 2.0f;
        full.colour = cover;
        Look look;
        look.untextured = true;
        addQuad(full, look);
    }
    _stats.quads2D = static_cast<int>(r.vertices.size() / 6);
    if (batches.empty()) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 screen = glm::ortho(0.0f, width, height, 0.0f, -1.0f, 1.0f);
    for (const QuadProgram* program : {&r.texturedQuads, &r.plainQuads}) {
        glUseProgram(program->id);
        glUniformMatrix4fv(program->transform, 1, GL_FALSE, glm::value_ptr(screen));
    }
    r.interfaceStream.Fill(r.vertices);
    glActiveTexture(GL_TEXTURE0);
    GLuint current = 0;
    for (const Batch& batch : batches) {
        const QuadProgram& program = batch.untextured ? r.plainQuads : r.texturedQuads;
        if (program.id != current) {
            glUseProgram(program.id);
            current = program.id;
        }
        if (batch.own) {
            r.Texture(batch.own, batch.minified);
        } else if (!batch.untextured) {
            glBindTexture(GL_TEXTURE_2D, r.atlas.texture);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

Image GlRenderer::ReadPixels(const RenderTarget& target) const {
    Image image(target.width, target.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels());
    // GL's rows run bottom up; images run top down.
    const auto rowBytes = static_cast<std::size_t>(target.width) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < target.height / 2; ++y) {
        std::uint8_t* a = image.Pixels() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* b = image.Pixels() + static_cast<std::size_t>(target.height - 1 - y) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    // The window shows the frame opaque, whatever alpha blending left in the buffer.
    for (std::size_t i = 3; i < rowBytes * static_cast<std::size_t>(target.height); i += 4) {
        image.Pixels()[i] = 255;
    }
    image.Touch();
    return image;
}

void GlRenderer::RequestCapture(std::function<void(const Image&)> capture) {
    _captures.push_back(std::move(capture));
    _drawRequested = true;
}

namespace {
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}
} // namespace

void GlRenderer::Render(Scene& scene, const DrawList2D& interface, Colour cover) {
    const auto start = PassClock::now();
    const double threadStart = ThreadMilliseconds();
    _drawRequested = false;
    RenderTarget target;
    int windowWidth = 0;
    int windowHeight = 0;
    _window.DrawableSize(target.width, target.height);
    _window.WindowSize(windowWidth, windowHeight);
    target.pixelScale =
        windowWidth > 0 ? static_cast<float>(target.width) / static_cast<float>(windowWidth) : 1.0f;
    DrawFrame(target, scene, interface, cover);
    if (!_captures.empty()) {
        const Image image = ReadPixels(target);
        auto captures = std::move(_captures);
        _captures.clear();
        for (auto& capture : captures) {
            capture(image);
        }
    }
    _window.SwapBuffers();
    if (_finishEachFrame) {
        glFinish();
    }
    _stats.renderMilliseconds = std::chrono::duration<double, std::milli>(PassClock::now() - start).count();
    _stats.renderThreadMilliseconds = ThreadMilliseconds() - threadStart;
    _framesDrawn++;
}

} // namespace engine
