/*
 * Scans the corner indices of whole faces in order; an index equal to the vertex count already
 * fails, and corner 7 reports face 2.
 */
#include "Colliders/MeshArrays.h"

namespace Varnoth::Colliders {

std::optional<std::size_t> FirstFaceOutOfRange(const CMeshArrays& mesh) {
  const std::size_t vertices = mesh.VertexCount();
  for (std::size_t corner = 0; corner < 3 * mesh.FaceCount(); ++corner)
    if (mesh.triangles[corner] >= vertices) return corner / 3;
  return std::nullopt;
}

}  // namespace Varnoth::Colliders
