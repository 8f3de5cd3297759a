#pragma once
// Where a pick ray meets a plane. The plane holds the points x with normal . x + constant = 0. A ray
// whose direction is nearly parallel to the plane (|normal . direction| below kParallelRayLimit)
// meets it nowhere: drags and drawing tools then leave things where they are.
#include <cmath>
#include <optional>

#include "Math/Point.h"
#include "Math/PointOps.h"

namespace Mirevo {

inline constexpr float kParallelRayLimit = 0.0001f;

struct CRayPlane {
  Varnoth::Math::CPoint3f normal;
  float constant = 0.0f;

  // The plane through a point with the given normal.
  static CRayPlane Through(const Varnoth::Math::CPoint3f& point, const Varnoth::Math::CPoint3f& normal) {
    return {normal, -Varnoth::Math::Dot(normal, point)};
  }
};

// The point where the ray meets the plane, or nothing for a ray parallel to it. The distance along
// the ray may be negative: the plane can lie behind the ray's origin.
inline std::optional<Varnoth::Math::CPoint3f> IntersectRayPlane(const CRayPlane& plane,
                                                                const Varnoth::Math::CPoint3f& origin,
                                                                const Varnoth::Math::CPoint3f& direction) {
  const float along = Varnoth::Math::Dot(plane.normal, direction);
  if (std::abs(along) < kParallelRayLimit) return std::nullopt;
  const float t = (-plane.constant - Varnoth::Math::Dot(plane.normal, origin)) / along;
  return origin + t * direction;
}

}  // namespace Mirevo
