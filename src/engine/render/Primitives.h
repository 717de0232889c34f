#pragma once

#include "engine/render/Mesh.h"

namespace engine {

// Generated meshes centred on the origin, y up, one sub-mesh each, with outward normals, texture
// coordinates in [0, 1] and their bounds already computed. Segment counts stay low: the game is
// low-poly. Each call returns a new mesh the caller may change.
MeshPtr MakeBox(glm::vec3 size = glm::vec3(1.0f));
MeshPtr MakeSphere(float radius = 0.5f, int slices = 24, int stacks = 16);
// Height is the whole length, caps included (at least 2 * radius).
MeshPtr MakeCapsule(float radius = 0.5f, float height = 2.0f, int slices = 24, int capStacks = 8);
MeshPtr MakeCylinder(float radius = 0.5f, float height = 2.0f, int slices = 24);
// Its base at -height / 2, its tip at +height / 2.
MeshPtr MakeCone(float radius = 0.5f, float height = 1.0f, int slices = 24);
// A flat rectangle in the x-z plane facing +y.
MeshPtr MakePlane(float width = 10.0f, float depth = 10.0f);

} // namespace engine
