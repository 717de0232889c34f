#pragma once

#include "engine/render/DrawState.h"
#include "engine/render/Mesh.h"
#include "engine/render/ViewGeometry.h"

#include <vector>

namespace engine {

class Camera;
class Scene;
struct FloorShape;
struct Material;

// A mesh as the GPU holds it: null gpu when it cannot be drawn.
struct MeshOnGpu {
    const GpuMesh* gpu = nullptr;
    const FloorShape* floorShape = nullptr; // its top's outline (see FloorShape); not null with gpu
    int subMeshes = 0;
};

// Where a frame's view finds its meshes on the GPU and its materials' textures.
class DrawSources {
public:
    virtual ~DrawSources() = default;
    // Uploads the mesh when its version is new.
    virtual MeshOnGpu Upload(const MeshPtr& mesh) = 0;
    // The texture a material shows (its image, else its picture's pixels), or null for a plain colour.
    virtual ImagePtr TextureOf(const Material& material) = 0;
};

// One mesh renderer as this frame draws it.
struct FrameItem {
    const void* id = nullptr; // its renderer: the same from frame to frame
    ItemDrawState state;
    MeshPtr mesh;
    const FloorShape* floorShape = nullptr;
    const Bounds* bounds = nullptr; // the mesh's, in its object's space
    std::uint64_t stamp = 0;        // its object's world stamp: where it stands
    float distance = 0.0f;          // from the camera to its centre
    // In view only: what it covers of the target, its box in the world and its sub-meshes'
    // materials (FrameView::materials from firstMaterial on, one per sub-mesh).
    PixelRect screen;
    glm::vec3 worldLow{0.0f};
    glm::vec3 worldHigh{0.0f};
    std::size_t firstMaterial = 0;
    std::size_t materialCount = 0;
};

// What every pass of one frame shares: the target, the view's draw state, the camera's and the
// sun's matrices and the scene's mesh renderers sorted for drawing.
struct FrameView {
    RenderTarget target;
    float aspect = 1.0f;
    const Camera* camera = nullptr;
    ViewDrawState state;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    float farPlane = 0.0f;
    float shadowRange = 1.0f;           // half the side of the square the shadow map covers, in metres
    std::vector<FrameItem> casters;     // everything that casts, seen by the sun or not
    std::vector<FrameItem> opaque;      // in view, nearest first
    std::vector<FrameItem> transparent; // in view, farthest first
    // Per sub-mesh of the items in view, and the textures they name (null for plain ones).
    std::vector<MaterialDrawState> materials;
    std::vector<ImagePtr> textures;
    // What this frame draws again of the last one (see ChangedArea), one rectangle at a time:
    // the one being drawn, and whether that is all of the target.
    PixelRect area;
    bool whole = true;
};

// This frame's view of the scene: the main camera (none: only the sky's colours are set), the sun
// (a default one without), the shadow map's box, and the active, enabled mesh renderers with a
// mesh that can be drawn, each material's texture found. Uploads meshes as it goes.
FrameView PrepareView(const RenderTarget& target, Scene& scene, DrawSources& sources, Colour cover);

} // namespace engine
