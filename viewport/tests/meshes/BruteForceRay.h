#pragma once
// Where a ray meets a test mesh, by trying every face: the truth that drawing and picking are
// checked against. A face counts only from its front, the side from which its corners run
// counter-clockwise, as the effects draw faces and the colliders hit them.
#include <cstddef>
#include <optional>
#include <vector>

#include "Math/Point.h"
#include "TestMesh.h"

namespace Mirevo::TestMeshes {

struct CRayHit {
  std::size_t face = 0;
  float distance = 0;  // along the ray, in lengths of its direction
  // The hit as (1 - u - v) * corner 0 + u * corner 1 + v * corner 2 of the face.
  float u = 0;
  float v = 0;
};

// Every front face the ray meets at a distance above 0, nearest first.
std::vector<CRayHit> FrontHits(const CTestMesh& mesh, const Varnoth::Math::CPoint3f& origin,
                               const Varnoth::Math::CPoint3f& direction);
// The nearest of them.
std::optional<CRayHit> FirstHit(const CTestMesh& mesh, const Varnoth::Math::CPoint3f& origin,
                                const Varnoth::Math::CPoint3f& direction);

// True when the face's corners run counter-clockwise for an eye looking along `direction`. The
// world is left-handed, so that is when the corners' cross product (b - a) x (c - a) points
// away from the eye.
bool FacesTheRay(const CTestMesh& mesh, std::size_t face, const Varnoth::Math::CPoint3f& direction);

}  // namespace Mirevo::TestMeshes
