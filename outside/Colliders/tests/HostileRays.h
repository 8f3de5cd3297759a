#pragma once
// Rays a plug-in may send a collider: coordinates that are not finite, a direction of length 0, and
// coordinates too large for the ray kit to take as they stand, each aimed along z at a triangle
// that lies in the plane z = 0 around the z axis, facing rays that go up z.
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "Math/Point.h"

namespace HostileRays {

using Varnoth::Math::CPoint3f;

// The triangle's corners (its front seen from below) and its one face.
inline const std::vector<float> kTrianglePositions = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
inline const std::vector<unsigned> kTriangleFaces = {0, 1, 2};

struct CRay {
  const char* name;
  CPoint3f origin;
  CPoint3f direction;
  // The distance to the face in lengths of the direction; none: no contact.
  std::optional<float> distance;
};

inline std::vector<CRay> Table() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  return {
      {"an ordinary ray", {0, 0, -5}, {0, 0, 1}, 5.0f},
      {"NaN in the origin", {nan, 0, -5}, {0, 0, 1}, std::nullopt},
      {"NaN in the direction", {0, 0, -5}, {0, nan, 1}, std::nullopt},
      {"an origin at infinity", {0, 0, -inf}, {0, 0, 1}, std::nullopt},
      {"an origin at infinity the other way", {inf, 0, -5}, {0, 0, 1}, std::nullopt},
      {"an infinite direction", {0, 0, -5}, {0, 0, inf}, std::nullopt},
      {"an infinite direction the other way", {0, 0, -5}, {-inf, 0, 1}, std::nullopt},
      {"a direction of zeros", {0, 0, -5}, {0, 0, 0}, std::nullopt},
      {"a direction of negative zeros", {0, 0, -5}, {-0.0f, -0.0f, -0.0f}, std::nullopt},
      {"the largest direction", {0, 0, -5}, {0, 0, FLT_MAX}, 5.0f / FLT_MAX},
      {"a direction of 1e30, aslant", {0, 0, -5}, {1e28f, -1e28f, 1e30f}, 5e-30f},
      {"a direction of 1e-30", {0, 0, -5}, {0, 0, 1e-30f}, 5e30f},
      {"an origin 1e17 away", {0, 0, -1e17f}, {0, 0, 1}, 1e17f},
      {"an origin 1e17 away, a direction of 1e20", {0, 0, -1e17f}, {0, 0, 1e20f}, 1e-3f},
      {"an origin 1e30 away", {0, 0, -1e30f}, {0, 0, 1}, std::nullopt},
      {"the largest origin", {0, 0, -FLT_MAX}, {0, 0, 1}, std::nullopt},
  };
}

}  // namespace HostileRays
