/*
 * Decides whether a ray can go to Embree and scales down a direction that is too large, handing
 * back the factor for the distances. Finiteness is tested first because a NaN can slip through the
 * size comparisons that follow.
 */
#include "EmbreeRay.h"

#include <algorithm>
#include <cmath>

#include "Math/PointOps.h"

namespace Varnoth::Colliders {

namespace {

constexpr float kLargestCoordinate = 0x1p60f;

bool Finite(const Math::CPoint3f& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

float LargestMagnitude(const Math::CPoint3f& p) { return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}); }

}  // namespace

std::optional<CEmbreeRay> EmbreeRay(const Math::CPoint3f& origin, const Math::CPoint3f& direction) {
  if (!Finite(origin) || !Finite(direction)) return std::nullopt;
  if (LargestMagnitude(origin) >= kLargestCoordinate) return std::nullopt;
  const float largest = LargestMagnitude(direction);
  if (largest == 0.0f) return std::nullopt;
  if (largest < kLargestCoordinate) return CEmbreeRay{origin, direction, 1.0f};
  // With largest = m * 2^e, m in [0.5, 1): the largest component becomes m.
  int exponent = 0;
  std::frexp(largest, &exponent);
  // For largest = 2^61, frexp gives m = 0.5 and e = 62, so the scale is 2^-62 and the component
  // becomes 0.5.
  const float scale = std::ldexp(1.0f, -exponent);
  return CEmbreeRay{origin, direction * scale, scale};
}

}  // namespace Varnoth::Colliders
