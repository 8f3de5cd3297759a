/*
 * Turns one parameter into a point on the polygon of a curve's points, and samples a curve's own
 * segments into a box. The two polygon functions clamp t, answer the ends exactly and interpolate
 * inside one segment; they differ in whether a closing segment takes a share of t.
 */
#include "curves/common/CurveSampling.h"

#include <algorithm>
#include <cmath>

#include "Mirevo/I3DCurve.h"

namespace Mirevo {

using Varnoth::Math::CPoint3f;

namespace {

// The segment holding u (in segment units) and the fraction into it; rounding never names a
// segment past the last one.
void SegmentAndFraction(float u, std::size_t segments, std::size_t& segment, float& fraction) {
  const float whole = std::floor(u);
  // If u rounds up to 3.0 on 3 segments, floor names segment 3; the min brings it back to 2 and
  // the fraction becomes 1, the end of that segment.
  segment = std::min(static_cast<std::size_t>(whole), segments - 1);
  fraction = u - static_cast<float>(segment);
}

}  // namespace

CPoint3f Lerp(const CPoint3f& a, const CPoint3f& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

CPoint3f PolygonPoint(const std::vector<CPoint3f>& points, bool closed, float t, const CPoint3f& closedEnd) {
  if (points.empty()) return {};
  t = std::clamp(t, 0.0f, 1.0f);
  const std::size_t n = points.size();
  if (n == 1 || t == 0.0f) return points.front();
  if (t == 1.0f) return closed ? closedEnd : points.back();
  const std::size_t segments = closed ? n : n - 1;
  std::size_t k = 0;
  float fraction = 0.0f;
  // A closed polygon of 4 points at t = 0.875 gives u = 3.5: k is 3, the fraction 0.5, and the
  // modulo pairs points[3] with points[0].
  SegmentAndFraction(t / (1.0f / static_cast<float>(segments)), segments, k, fraction);
  return Lerp(points[k], points[(k + 1) % n], fraction);
}

CPoint3f UniformPoint(const std::vector<CPoint3f>& points, float t) {
  if (points.empty()) return {};
  t = std::clamp(t, 0.0f, 1.0f);
  const std::size_t n = points.size();
  if (n == 1 || t == 0.0f) return points.front();
  if (t == 1.0f) return points.back();
  const float c = 1.0f / static_cast<float>(n - 1);
  const std::size_t k = std::min(static_cast<std::size_t>(std::floor(t * (1.0f / c))), n - 2);
  const float fraction = std::fmod(t, c) * (1.0f / c);
  return Lerp(points[k], points[k + 1], fraction);
}

void MergeSegmentSamples(I3DCurve& curve, Varnoth::ULong samplesPerSegment, Varnoth::Math::CAABBox& box) {
  const Varnoth::ULong n = curve.GetNumPoints();
  const Varnoth::ULong k = samplesPerSegment;
  if (k == 0) return;
  const float step = 1.0f / static_cast<float>(k);
  // Written as s + 1 < n because n - 1 would wrap for a curve without points.
  for (Varnoth::ULong s = 0; s + 1 < n; ++s) {
    for (Varnoth::ULong j = 0; j <= k; ++j) box.Merge(curve.GetSegmentPoint(s, static_cast<float>(j) * step));
  }
}

}  // namespace Mirevo
