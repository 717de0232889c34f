#pragma once

#include "engine/core/Component.h"
#include "engine/core/Plane.h"
#include "engine/core/WeakRef.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

class IcePlatform;

namespace engine {
class SceneObject;
}

// Shatters the mesh of its object before the object's first frame: CutCascades passes of random
// vertical planes, each cutting every part so far in two, caps on every cut face, then one new
// object per piece (mesh, materials, convex collider, kinematic body and a slicer one generation
// up) under _parentFolder, and this object destroyed at the end of the frame. Pieces cut
// themselves again the same way while their CurrentDivide is below DivideCount.
class MeshSlice : public engine::Component {
public:
    class PartMesh;

    // The cap builder's state within one GenerateMesh call: the fan's anchor, once recorded.
    bool edgeSet = false;
    glm::vec3 edgeVertex{0.0f};
    glm::vec2 edgeUV{0.0f};

    // Passes per cut (2^CutCascades pieces); more than MaxCutCascades are not made.
    std::int32_t CutCascades = 1;
    // Scale of the push each new piece gets (pieces are kinematic, so it does not move them).
    float ExplodeForce = 0.0f;
    // An object cuts itself only while CurrentDivide is below DivideCount.
    std::int32_t DivideCount = 1;
    // 0 for an object placed in the scene, one more per cut it came from.
    std::int32_t CurrentDivide = 0;
    // The platform whose object receives the pieces when no _parentFolder is set.
    engine::WeakRef<::IcePlatform> IcePlatform;
    // Where new pieces go; never this object or anything under it, which the cut destroys.
    engine::WeakRef<engine::SceneObject> _parentFolder;

    // 2^16 pieces from one object is already far beyond what a frame can build.
    static constexpr std::int32_t MaxCutCascades = 16;

protected:
    // The set-up before the first frame: picks the parent folder and cuts.
    void OnFirstFrame() override;

private:
    friend class PartMesh;
    // Lets tests and the cut benchmark run the cut on its own, without a scene.
    friend struct MeshSliceAccess;

    void DestroyMesh();
    // What of part lies on the positive side of plane (left) or on the plane and behind it
    // (!left), with the cut face capped facing out.
    PartMesh GenerateMesh(const PartMesh& part, const engine::Plane& plane, bool left);
    // One segment of the cut face into the cap, a fan from the first cut point of the call; its
    // triangle goes to sub-mesh subMesh, with all three normals normal. surfaceForward: the part's
    // own surface runs the segment from vertex1 to vertex2 (else back); the cap runs it the other
    // way, so the part is closed and the cap faces out, flat triangles included.
    void AddEdge(int subMesh, PartMesh& partMesh, glm::vec3 normal, glm::vec3 vertex1, glm::vec3 vertex2,
                 glm::vec2 uv1, glm::vec2 uv2, bool surfaceForward);
    // Exactly what GenerateMesh(part, plane, true) and then (part, plane, false) give, in one pass.
    std::pair<PartMesh, PartMesh> GenerateMeshes(const PartMesh& part, const engine::Plane& plane);

    // The cut's working lists, kept from call to call so that their memory is allocated once:
    // which vertices of the part are kept (by GenerateMesh: on its side; by GenerateMeshes: on
    // the positive side); for each side of GenerateMeshes, the vertex every corner copies
    // (k >= 0: vertex k of the part, k < 0: made vertex ~k) and where each sub-mesh's corners
    // end; which vertices a triangle names; the corners of each cut triangle; the made vertices
    // (cut points and cap corners).
    std::vector<std::uint8_t> _kept;
    std::vector<std::int32_t> _corners[2];
    std::vector<std::size_t> _subMeshEnds[2];
    std::vector<std::uint8_t> _used;
    std::vector<std::int32_t> _cutCorners;
    std::vector<glm::vec3> _madeVertices;
    std::vector<glm::vec3> _madeNormals;
    std::vector<glm::vec2> _madeUVs;
};
