#include "editsection/SectionFraming.h"

#include <algorithm>
#include <cmath>

#include "Math/PointOps.h"

namespace Mirevo {

using Varnoth::Math::CPoint3f;

namespace {

// Below it n x z has no direction.
constexpr float kShortestSide = 1e-6f;
// A view with less of y than this takes the side as its up direction.
constexpr float kSteepView = 0.8f;

CPoint3f BoxCentre(const std::vector<CPoint3f>& points) {
  if (points.empty()) return {0, 0, 0};
  CPoint3f low = points.front();
  CPoint3f high = points.front();
  for (const CPoint3f& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return (low + high) * 0.5f;
}

// n x (0, 0, 1), normalised; (1, 0, 0) when it has no length.
CPoint3f HorizontalSide(const CPoint3f& normal) {
  const CPoint3f side{normal.y, -normal.x, 0.0f};
  const float length = Varnoth::Math::Length(side);
  if (!(length >= kShortestSide)) return {1.0f, 0.0f, 0.0f};
  return side / length;
}

}  // namespace

SectionView FrameSection(const std::vector<CPoint3f>& points, const CPoint3f& normal) {
  const CPoint3f centre = BoxCentre(points);
  const CPoint3f view = normal * -1.0f;
  const CPoint3f side = HorizontalSide(normal);
  CPoint3f up = Varnoth::Math::Normalise(Varnoth::Math::Cross(view, side));
  if (std::abs(view.y) < kSteepView) up = side;
  return {centre + normal * kSectionViewDistance, centre, up};
}

}  // namespace Mirevo
