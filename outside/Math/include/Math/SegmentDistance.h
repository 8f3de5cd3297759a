#pragma once
// Distance from a point to a segment, in 2D or 3D: before a, the distance to a; past b, the
// distance to b; else the distance to the foot of the perpendicular. A segment of no length is
// its point a.
#include "Math/PointOps.h"

namespace Varnoth::Math {

template <class P>
auto PointSegmentDistance(const P& a, const P& b, const P& s) {
  const P d = b - a;
  const auto k = Dot(s - a, d);
  if (k <= 0) return Distance(s, a);
  const auto lengthSquared = LengthSquared(d);
  if (lengthSquared <= k) return Distance(s, b);
  return Distance(s, a + d * (k / lengthSquared));
}

}  // namespace Varnoth::Math
