/*
 * Intersects a ray with triangles by solving for two edge weights and a distance, then reduces the
 * hits to one. CrossedFaces walks the mesh in index order and hands RayTriangleDistance the
 * corners of each usable face. Its ascending output is what lets NearestCrossing settle ties by
 * keeping the first it meets.
 */
#include "picking/mesh/MeshFaceCrossings.h"

#include "Math/PointOps.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

// The determinant this bounds grows with both edge lengths and with the direction's length, so it
// is not purely a measure of angle.
constexpr float kFlatDeterminant = 0.00001f;

}  // namespace

std::optional<float> RayTriangleDistance(const CPoint3f& origin, const CPoint3f& direction, const CPoint3f& p0,
                                         const CPoint3f& p1, const CPoint3f& p2) {
  const CPoint3f e1 = p1 - p0;
  const CPoint3f e2 = p2 - p0;
  const CPoint3f p = Math::Cross(direction, e2);
  const float det = Math::Dot(e1, p);
  if (-kFlatDeterminant < det && det < kFlatDeterminant) return std::nullopt;
  const CPoint3f t0 = origin - p0;
  // u and v weigh p1 and p2. With p0 (0,0,0), p1 (1,0,0), p2 (0,1,0), origin (0.25,0.25,1) and
  // direction (0,0,-1), det is 1, u and v are 0.25 and the distance is 1.
  const float u = Math::Dot(t0, p) / det;
  if (u < 0.0f || u > 1.0f) return std::nullopt;
  const CPoint3f q = Math::Cross(t0, e1);
  const float v = Math::Dot(direction, q) / det;
  if (v < 0.0f || u + v > 1.0f) return std::nullopt;
  // The negated test below also drops a NaN, which passes every earlier comparison.
  const float distance = Math::Dot(e2, q) / det;
  // A face behind the origin (behind the eye, or before the near plane) is not where the ray looks.
  if (!(distance >= 0.0f)) return std::nullopt;
  return distance;
}

std::vector<CFaceCrossing> CrossedFaces(Voxadel::IMeshBuffer& mesh, const CPoint3f& origin, const CPoint3f& direction) {
  std::vector<CFaceCrossing> crossings;
  const ULong vertexCount = mesh.GetNumVertices();
  const ULong faceCount = mesh.GetNumFaces();
  for (ULong face = 0; face < faceCount; ++face) {
    const Voxadel::MeshFace corners = mesh.GetFace(face);
    // Checked before any vertex is fetched; skipping leaves later faces their own mesh index.
    if (corners.v[0] >= vertexCount || corners.v[1] >= vertexCount || corners.v[2] >= vertexCount) continue;
    const std::optional<float> distance = RayTriangleDistance(
        origin, direction, mesh.GetVertex(corners.v[0]), mesh.GetVertex(corners.v[1]), mesh.GetVertex(corners.v[2]));
    if (distance) crossings.push_back({static_cast<Long>(face), *distance});
  }
  return crossings;
}

std::optional<CFaceCrossing> NearestCrossing(const std::vector<CFaceCrossing>& crossings) {
  std::optional<CFaceCrossing> nearest;
  for (const CFaceCrossing& crossing : crossings)
    if (!nearest || crossing.distance < nearest->distance) nearest = crossing;
  return nearest;
}

}  // namespace Mirevo
