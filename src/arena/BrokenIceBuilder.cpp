#include "arena/BrokenIceBuilder.h"

#include "arena/MeshSlice.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"

#include <vector>

namespace {

// Moves the piece's origin to the middle of its mesh: a body turns about its origin and an
// explosion pushes it away along the line to its origin, and every piece starts with the
// origin of the slab it was cut from.
void CentreOnItself(engine::SceneObject& piece, engine::Mesh& mesh) {
    const glm::vec3 centre = mesh.GetBounds().center;
    std::vector<glm::vec3> vertices = mesh.Vertices();
    for (glm::vec3& v : vertices) {
        v -= centre;
    }
    const glm::vec3 worldOffset = piece.Rotation() * (centre * piece.LossyScale());
    piece.SetPosition(piece.Position() + worldOffset);
    if (auto* collider = piece.GetComponent<engine::ConvexMeshCollider>()) {
        collider->SetPoints(vertices);
    }
    mesh.SetVertices(std::move(vertices));
    mesh.RecalculateBounds();
}

bool HasTriangles(const engine::Mesh& mesh) {
    for (const auto& list : mesh.AllTriangles()) {
        if (list.size() >= 3) {
            return true;
        }
    }
    return false;
}

} // namespace

void BrokenIceBuilder::OnFrame() {
    if (_built) {
        return;
    }
    engine::SceneObject* folder = _pieceFolder.Get();
    engine::SceneObject* broken = _brokenIce.Get();
    if (folder == nullptr || broken == nullptr) {
        GetEngine().GetLog().Error("BrokenIceBuilder on \"" + Object().Name() +
                                   "\": needs a piece folder and a broken-ice object; no shards made");
        _built = true;
        return;
    }
    std::vector<engine::SceneObject*> last;
    for (engine::SceneObject* child : folder->Children()) {
        const MeshSlice* slicer = child->GetComponent<MeshSlice>();
        if (slicer == nullptr) {
            continue;
        }
        if (slicer->CurrentDivide >= slicer->DivideCount) {
            last.push_back(child);
        } else if (!slicer->IsStarted()) {
            return; // a cut still to come; those started are cut and go at the end of this frame
        }
    }
    engine::Scene& scene = GetScene();
    for (engine::SceneObject* piece : last) {
        auto* filter = piece->GetComponent<engine::MeshFilter>();
        auto* body = piece->GetComponent<engine::RigidBody>();
        if (filter == nullptr || !filter->SharedMesh() || body == nullptr ||
            !HasTriangles(*filter->SharedMesh())) {
            scene.Destroy(*piece); // a plane that missed leaves an empty piece: no shard
            continue;
        }
        CentreOnItself(*piece, *filter->GetMesh());
        piece->SetParent(broken, true);
        body->SetKinematic(false);
        body->SetMass(_shardMass);
        body->SetDrag(_shardDrag);
        body->SetAngularDrag(_shardAngularDrag);
        if (auto* slicer = piece->GetComponent<MeshSlice>()) {
            scene.Destroy(*slicer); // its last generation: nothing left to cut
        }
    }
    // What is left in the folder was cut this frame and is destroyed at its end; hidden until then.
    folder->SetActive(false);
    scene.Destroy(*folder);
    _built = true;
}
