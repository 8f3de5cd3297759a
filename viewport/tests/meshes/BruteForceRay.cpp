/*
 * Intersects a ray with a mesh by testing each face in turn, with no search structure that could
 * itself be wrong. FrontHits drops the faces turned away through FacesTheRay, lets Meet solve the
 * rest in doubles and sorts the hits; FirstHit takes the head of that list.
 */
#include "BruteForceRay.h"

#include <algorithm>

#include "Math/PointOps.h"

namespace Mirevo::TestMeshes {

namespace {

using Varnoth::Math::CPoint3;
using Varnoth::Math::CPoint3f;
using CPoint3d = CPoint3<double>;

CPoint3d Wide(const CPoint3f& p) { return {p.x, p.y, p.z}; }

// The ray against one face, in doubles (Moeller and Trumbore); both sides count here.
std::optional<CRayHit> Meet(const CTestMesh& mesh, std::size_t face, const CPoint3d& origin, const CPoint3d& direction) {
  using namespace Varnoth::Math;
  const auto corners = mesh.Face(face);
  const CPoint3d a = Wide(corners[0]), edge1 = Wide(corners[1]) - a, edge2 = Wide(corners[2]) - a;
  const CPoint3d across = Cross(direction, edge2);
  const double determinant = Dot(edge1, across);
  if (determinant == 0) return std::nullopt;  // the ray runs in the face's plane
  const CPoint3d fromA = origin - a;
  // Take corners (0,0,0), (1,0,0), (0,1,0), origin (0.25,0.5,-2) and direction (0,0,1): the
  // determinant is -1, u 0.25, v 0.5 and the distance 2. Dividing by the signed determinant makes
  // this hold for both sides.
  const double u = Dot(fromA, across) / determinant;
  if (u < 0 || u > 1) return std::nullopt;
  const CPoint3d up = Cross(fromA, edge1);
  const double v = Dot(direction, up) / determinant;
  if (v < 0 || u + v > 1) return std::nullopt;
  const double distance = Dot(edge2, up) / determinant;
  // Written as a negation so that a NaN distance is refused too; NaN slips through the u and v
  // comparisons above.
  if (!(distance > 0)) return std::nullopt;
  return CRayHit{face, static_cast<float>(distance), static_cast<float>(u), static_cast<float>(v)};
}

}  // namespace

bool FacesTheRay(const CTestMesh& mesh, std::size_t face, const CPoint3f& direction) {
  using namespace Varnoth::Math;
  const auto corners = mesh.Face(face);
  const CPoint3d a = Wide(corners[0]);
  // An edge-on face or one without area gives 0 and so counts as not facing.
  return Dot(Cross(Wide(corners[1]) - a, Wide(corners[2]) - a), Wide(direction)) > 0;
}

std::vector<CRayHit> FrontHits(const CTestMesh& mesh, const CPoint3f& origin, const CPoint3f& direction) {
  std::vector<CRayHit> hits;
  for (std::size_t face = 0; face < mesh.FaceCount(); ++face) {
    if (!FacesTheRay(mesh, face, direction)) continue;
    if (auto hit = Meet(mesh, face, Wide(origin), Wide(direction))) hits.push_back(*hit);
  }
  // Hits at equal distance, as on an edge two faces share, come in no fixed order, so FirstHit may
  // name either face.
  std::sort(hits.begin(), hits.end(), [](const CRayHit& a, const CRayHit& b) { return a.distance < b.distance; });
  return hits;
}

std::optional<CRayHit> FirstHit(const CTestMesh& mesh, const CPoint3f& origin, const CPoint3f& direction) {
  std::vector<CRayHit> hits = FrontHits(mesh, origin, direction);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace Mirevo::TestMeshes
