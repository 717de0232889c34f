#pragma once

#include "arena/MeshSlice.h"
#include "arena/PartMesh.h"

// Runs the slicer's cut of one part on its own, for tests and the cut benchmark.
struct MeshSliceAccess {
    static MeshSlice::PartMesh GenerateMesh(MeshSlice& slicer, const MeshSlice::PartMesh& part,
                                            const engine::Plane& plane, bool left) {
        return slicer.GenerateMesh(part, plane, left);
    }
    static std::pair<MeshSlice::PartMesh, MeshSlice::PartMesh>
    GenerateMeshes(MeshSlice& slicer, const MeshSlice::PartMesh& part, const engine::Plane& plane) {
        return slicer.GenerateMeshes(part, plane);
    }
};
