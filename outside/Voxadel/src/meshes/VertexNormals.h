#pragma once
// Vertex normals of a mesh wound counter-clockwise as seen from the front: each vertex's normal is
// the normalised sum of the unit normals of the faces that use it. Faces without a surface (their
// corners in a line) and faces naming a vertex that does not exist add nothing; a vertex that gets
// nothing has (0, 0, 0).
#include <vector>

#include "Math/Point.h"
#include "Voxadel/IMeshBuffer.h"

namespace Varnoth::Voxadel {

std::vector<Math::CPoint3f> ComputeVertexNormals(const std::vector<Math::CPoint3f>& vertices,
                                                 const std::vector<MeshFace>& faces);

}  // namespace Varnoth::Voxadel
