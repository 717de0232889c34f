/*
 * Turns meshes and images held in memory into GL buffers and textures when a draw first asks for
 * them, and hands the same GL objects back until the source changes. Entries are keyed by the
 * source's address and carry a weak pointer and a version, so an edit, or a new object at a dead
 * one's address, brings a fresh upload. A frame should begin with Collect, which advances the
 * frame number that Texture and Keep then stamp on what they touch. TextureOf yields only an
 * image, which still has to go through Texture to reach the GPU.
 */
#include "engine/render/GpuCache.h"

#include "engine/core/Engine.h"
#include "engine/platform/PngFile.h"
#include "engine/render/ImageAnalysis.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// The colour is white even where alpha is 0, so filtering across the rim blends only alpha and
// brings in no dark fringe.
std::shared_ptr<Image> MakeDot() {
    constexpr int size = 32;
    auto image = std::make_shared<Image>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres mapped to -1 to 1: x = 0 gives -0.96875 and x = 31 gives 0.96875, so
            // the dot is symmetric about the image's middle.
            const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque out to two thirds of the radius, then a straight fade to nothing at the edge:
            // d = 0.5 gives 1.5, clamped to 1, and d = 0.9 gives 0.3.
            const float alpha = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            std::uint8_t* p = image->Pixels() + (y * size + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    return image;
}

// Every mipmap level below the one bound, made here: the driver's own glGenerateMipmap draws each
// level through the rasteriser, and its first use compiles the shaders for it (tens of
// milliseconds on a software rasteriser, in the middle of a level).
void UploadMipmaps(const Image& image) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Image level = HalveForMipmap(image);
    // The chain has to run down to 1 x 1, or the texture is incomplete under a mipmapped filter. A
    // side that reaches 1 stays there while the other goes on halving: 8 x 2 gives 4 x 1, 2 x 1
    // and 1 x 1 as levels 1 to 3.
    for (int index = 1;; ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.Width(), level.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.Pixels());
        if (level.Width() == 1 && level.Height() == 1) {
            break;
        }
        level = HalveForMipmap(level);
    }
}

} // namespace

// Makes no GL calls: the white and dot images get textures like any other image, when Texture is
// first asked for them.
GpuCache::GpuCache(Engine& engine, RenderStats& stats) : _engine(engine), _stats(stats) {
    auto white = std::make_shared<Image>(1, 1);
    std::memset(white->Pixels(), 255, 4);
    _white = white;
    _dot = MakeDot();
}

GpuCache::~GpuCache() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    // An entry whose texture was let go holds the name 0, which glDeleteTextures ignores.
    for (auto& [image, gpu] : _textures) {
        glDeleteTextures(1, &gpu.texture);
    }
}

// The result points into the map's entry, which stays put when the map grows but goes when Collect
// erases it, so it must not be kept past the mesh's life. A mesh that fails IsValid gives an empty
// result.
MeshOnGpu GpuCache::Upload(const MeshPtr& mesh) {
    GpuMesh& gpu = _meshes[mesh.get()];
    const auto drawn = [](const GpuMesh& uploaded) {
        return MeshOnGpu{&uploaded, &uploaded.floorShape, static_cast<int>(uploaded.ranges.size())};
    };
    // The expired test matters because a new mesh can be allocated at a dead one's address,
    // perhaps with the same version number.
    if (gpu.vao != 0 && !gpu.mesh.expired() && gpu.version == mesh->Version()) {
        return gpu.valid ? drawn(gpu) : MeshOnGpu{};
    }
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    gpu.mesh = mesh;
    // Recorded before the validity check, so a bad mesh is reported once per version and not at
    // every draw.
    gpu.version = mesh->Version();
    gpu.valid = mesh->IsValid();
    gpu.ranges.clear();
    ++_stats.meshesUploaded;
    if (!gpu.valid) {
        _engine.GetLog().Error("A mesh with mismatched arrays or bad indices is not drawn");
        return {};
    }
    gpu.floorShape = MeshFloorShape(*mesh);
    const std::size_t count = mesh->Vertices().size();
    std::vector<float> interleaved;
    interleaved.reserve(count * 8);
    // Normals and UVs are read by vertex index, which relies on the IsValid check above having
    // compared the arrays' lengths.
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3& p = mesh->Vertices()[i];
        const glm::vec3& n = mesh->Normals()[i];
        const glm::vec2& t = mesh->UV()[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    std::vector<std::int32_t> indices;
    for (const auto& list : mesh->AllTriangles()) {
        // Counted in indices, not bytes: sub-meshes of 6 and 3 indices become (0, 6) and (6, 3).
        // The range is taken before the list is appended, while the size is still its start.
        gpu.ranges.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(list.size()));
        indices.insert(indices.end(), list.begin(), list.end());
    }
    // The vertex array must be bound first, since it records the index buffer and attribute
    // pointers set below. Unbinding it at the end keeps later index buffer bindings from changing
    // it.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::int32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // 32 bytes a vertex: position at byte 0, normal at 12, UV at 24. Attribute numbers 0, 1 and 2
    // have to agree with the shaders' inputs.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return drawn(gpu);
}

// The interface's panels and text are drawn at their own size and do without mipmaps: building
// them is slow on a software rasteriser and costs a third more memory.
GLuint GpuCache::Texture(const ImagePtr& image, bool minified) {
    GpuTexture& gpu = _textures[image.get()];
    const bool sameImage = !gpu.image.expired() && gpu.version == image->Version();
    const bool current = gpu.texture != 0 && sameImage;
    // A texture let go while its image lived comes back as it was, mipmaps and all: how a picture
    // is filtered never depends on whether it left the screen for a while.
    const bool mipmapped = sameImage && gpu.mipmaps;
    if (gpu.texture == 0) {
        glGenTextures(1, &gpu.texture);
    }
    // Bound even when nothing is uploaded, because the caller draws with this binding and the
    // calls below act on it.
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    gpu.used = _frame;
    if (!current) {
        gpu.image = image;
        gpu.version = image->Version();
        // Levels left from an older version no longer match the new pixels. The plain linear
        // filter set below ignores them until they are made again.
        gpu.mipmaps = false;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 (the image's top) lands at t = 0: interface v0 = 0 is the top of the picture.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image->Pixels());
        ++_stats.texturesUploaded;
        _stats.texelsUploaded += static_cast<long>(image->Width()) * image->Height();
        // GL's default minifying filter expects mipmaps, and a texture with level 0 alone would be
        // incomplete under it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if ((minified || mipmapped) && !gpu.mipmaps) {
        // The levels below add a quarter, a sixteenth and so on, about a third in all: 256 x 256
        // is 65536 texels, and its smaller levels come to 21845.
        _stats.texelsUploaded += static_cast<long>(image->Width()) * image->Height() / 3;
        UploadMipmaps(*image);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gpu.mipmaps = true;
    }
    return gpu.texture;
}

// A picture that cannot be read is reported once and drawn plain.
ImagePtr GpuCache::PictureImage(const Picture& picture) {
    auto it = _pictures.find(picture.path);
    if (it != _pictures.end()) {
        return it->second ? it->second : _white;
    }
    std::shared_ptr<Image> image;
    auto file = _engine.GetResources().FindFile(picture.path, ".png");
    std::string error;
    if (!file) {
        error = file.Error().Message();
    } else {
        image = LoadImageFile(file.Value(), error);
    }
    if (!image) {
        _engine.GetLog().Error("Cannot load picture \"" + picture.path + "\": " + error);
    }
    // A failed load is stored as null, so later calls find it and return white without touching
    // the disk or the log again.
    _pictures.emplace(picture.path, image);
    return image ? image : _white;
}

// An image set directly wins over a named picture; null means the material has neither.
ImagePtr GpuCache::TextureOf(const Material& material) {
    if (material.image) {
        return material.image;
    }
    if (!material.picture.Empty()) {
        return PictureImage(material.picture);
    }
    return nullptr;
}

// Looks up without inserting, and does not bring back a texture already let go: only Texture does
// that.
void GpuCache::Keep(const ImagePtr& image) {
    const auto it = _textures.find(image.get());
    if (it != _textures.end()) {
        it->second.used = _frame;
    }
}

void GpuCache::Collect() {
    // Advanced before the sweep, so ages count whole frames: a texture last used in frame 10
    // survives frame 130 (age 120) and goes in frame 131.
    ++_frame;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        GpuTexture& gpu = it->second;
        if (gpu.image.expired()) {
            glDeleteTextures(1, &gpu.texture);
            it = _textures.erase(it);
            continue;
        }
        if (gpu.texture != 0 && _frame - gpu.used > KeptUnusedFrames) {
            // The entry stays while its image lives, to make the texture again as it was.
            glDeleteTextures(1, &gpu.texture);
            // Zero tells Texture to generate a new name, while the version and mipmap flag left in
            // the entry tell it what to rebuild.
            gpu.texture = 0;
        }
        ++it;
    }
}

} // namespace engine
