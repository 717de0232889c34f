#pragma once

#include "engine/render/FrameView.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShadowColumn.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Engine;
struct Picture;

// A mesh's vertex and index buffers on the GPU, as of a version of it.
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
    // is in its shadow. See FloorShape.
    FloorShape floorShape;
};

// The GPU's copies of meshes and images, each made when first drawn or when its version changed,
// and dropped once nobody holds the original; an image's also once it has gone undrawn and unkept
// for KeptUnusedFrames (the driver keeps a copy of every texture, and a level's past questions'
// pictures stay in the picture cache long after they left the screen). And the pictures
// materials name, loaded once. Needs the renderer's GL context, current whenever it is called.
class GpuCache final : public DrawSources {
public:
    // Counts its uploads into stats (both must outlive it).
    GpuCache(Engine& engine, RenderStats& stats);
    ~GpuCache() override;
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    MeshOnGpu Upload(const MeshPtr& mesh) override;
    ImagePtr TextureOf(const Material& material) override;
    // The image's texture, bound to the active unit. Mipmaps only for an image drawn smaller than
    // itself (minified), made once it first is.
    GLuint Texture(const ImagePtr& image, bool minified);
    // Marks the image's texture, if it has one, as wanted this frame: it is on screen, though
    // perhaps outside what this frame draws again.
    void Keep(const ImagePtr& image);
    // Frames (calls of Collect) a texture neither drawn nor kept survives: a picture that leaves the
    // screen for a moment (a panel closing and opening again) is not sent to the GPU again.
    static constexpr std::uint64_t KeptUnusedFrames = 120;
    // A soft round dot: the particle image when a burst names none.
    const ImagePtr& Dot() const { return _dot; }
    // Starts a frame: drops the copies of meshes and images nobody holds any more, and the
    // textures unused for KeptUnusedFrames.
    void Collect();

private:
    struct GpuTexture {
        std::weak_ptr<const Image> image;
        std::uint64_t version = 0;
        GLuint texture = 0;
        bool mipmaps = false;
        std::uint64_t used = 0; // the last frame it was drawn or kept
    };
    ImagePtr PictureImage(const Picture& picture);

    Engine& _engine;
    RenderStats& _stats;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Image*, GpuTexture> _textures;
    std::uint64_t _frame = 0;
    std::unordered_map<std::string, std::shared_ptr<Image>> _pictures;
    ImagePtr _white;
    ImagePtr _dot;
};

} // namespace engine
