#include "engine/render/InterfaceBatcher.h"

#include "engine/render/ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {

// At least this opaque, an interface quad hides the scene under it: the question panel lets 3 % of
// the scene through, and the sky's horizon colour shows through in its place (at most a few
// levels of a channel apart).
constexpr float OccluderAlpha = 0.95f;

// A run of plain interface quads at least this large (in pixels) is drawn without a texture; a
// smaller one samples the atlas's white patch, sparing the two program switches around it.
constexpr float UntexturedRunPixels = 20000.0f;

} // namespace

void InterfaceBatcher::Prepare(const FrameView& view, const DrawList2D& interface, ImageFacts& facts) {
    const float scale = view.target.pixelScale > 0.0f ? view.target.pixelScale : 1.0f;
    // Every quad's look is chosen as in a frame drawn whole (a plain quad's program depends on the
    // run it is in, and the atlas keeps what is on screen); only the quads over the part of the
    // target drawn again are sent.
    const std::vector<Quad2D>& quads = interface.quads;
    std::vector<Look>& looks = _looks;
    looks.clear();
    looks.reserve(quads.size());
    _atlasImages.clear();
    const auto lookOf = [&](const Quad2D& quad) {
        Look look;
        // Drawn at well under its own size (a flag on a name plate): mipmapped. The texels the quad
        // shows against the pixels it covers: a nine-sliced panel's middle shows two texels over
        // hundreds of pixels.
        look.minified =
            quad.image && std::abs(quad.width) * scale * 1.5f <
                              std::abs(quad.u1 - quad.u0) * static_cast<float>(quad.image->Width());
        if (quad.image && !look.minified) {
            look.uniform = facts.UniformColourOf(quad);
        }
        if (quad.image && !look.uniform) {
            if (look.minified || !InterfaceAtlas::Fits(*quad.image)) {
                look.own = quad.image;
            } else {
                _atlasImages.push_back(quad.image);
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
    std::sort(_atlasImages.begin(), _atlasImages.end());
    _atlasImages.erase(std::unique(_atlasImages.begin(), _atlasImages.end()), _atlasImages.end());
    // When the atlas starts over its pictures move, and a picture drawn from its new place can
    // differ by a level of a channel at a few pixels (rounding): those not drawn again this frame
    // keep the old level until they are, which looks the same and spares a whole frame.
    _atlas.Hold(_atlasImages);
}

int InterfaceBatcher::Build(const FrameView& view, const DrawList2D& interface,
                            std::vector<QuadVertex>& vertices, std::vector<InterfaceBatch>& batches) {
    const float scale = view.target.pixelScale > 0.0f ? view.target.pixelScale : 1.0f;
    const float width = static_cast<float>(view.target.width) / scale;
    const float height = static_cast<float>(view.target.height) / scale;
    const std::vector<Quad2D>& quads = interface.quads;
    const std::vector<Look>& looks = _looks;
    int textured = 0;
    batches.clear();
    vertices.clear();
    const auto addQuad = [&](const Quad2D& q, Look look) {
        const InterfaceAtlas::Entry* entry = nullptr;
        if (q.image && !look.uniform && !look.own) {
            entry = _atlas.Find(q.image);
            if (entry == nullptr) {
                look.own = q.image;
            }
        }
        if (batches.empty() || batches.back().own != look.own ||
            batches.back().untextured != look.untextured) {
            batches.push_back({look.own, look.untextured, vertices.size(), 0, false});
        }
        if (look.minified) {
            batches.back().minified = true;
        }
        textured += q.image && !look.uniform ? 1 : 0;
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
                uv = _atlas.Map(*entry, uv.x, uv.y, *q.image);
            } else if (!look.own) {
                uv = InterfaceAtlas::White();
            }
        }
        for (int index : {0, 1, 2, 0, 2, 3}) {
            const float ox = offsets[index].x * q.width;
            const float oy = offsets[index].y * q.height;
            vertices.push_back({cx + ox * cs - oy * sn, cy + ox * sn + oy * cs, 0.0f, 1.0f, uvs[index].x,
                                uvs[index].y, colour.r, colour.g, colour.b, colour.a});
        }
        batches.back().count += 6;
    };
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (view.whole || QuadRect(quads[i], view.target).Overlaps(view.area)) {
            addQuad(quads[i], looks[i]);
        }
    }
    const Colour& cover = view.state.cover;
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
    return textured;
}

void InterfaceBatcher::BuildOccluders(const DrawList2D& interface, ImageFacts& facts,
                                      std::vector<QuadVertex>& vertices) {
    vertices.clear();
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
            const OpaqueCore& core = facts.CoreOf(q.image);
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
        vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
}

} // namespace engine
