/*
 * Adds up the face normals per vertex in one pass over the faces, then brings each sum to unit
 * length in a second.
 */
#include "meshes/VertexNormals.h"

#include "Math/PointOps.h"

namespace Varnoth::Voxadel {

std::vector<Math::CPoint3f> ComputeVertexNormals(const std::vector<Math::CPoint3f>& vertices,
                                                 const std::vector<MeshFace>& faces) {
  std::vector<Math::CPoint3f> sums(vertices.size());
  for (const MeshFace& face : faces) {
    if (face.v[0] >= vertices.size() || face.v[1] >= vertices.size() || face.v[2] >= vertices.size()) continue;
    const Math::CPoint3f& p0 = vertices[face.v[0]];
    // Normalised before adding, so a large face weighs no more than a small one. The corners
    // (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
    const Math::CPoint3f normal = Math::Normalise(Math::Cross(vertices[face.v[1]] - p0, vertices[face.v[2]] - p0));
    for (std::uint32_t vertex : face.v) sums[vertex] += normal;
  }
  for (Math::CPoint3f& sum : sums) sum = Math::Normalise(sum);
  return sums;
}

}  // namespace Varnoth::Voxadel
