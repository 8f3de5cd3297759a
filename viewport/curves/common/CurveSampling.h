#pragma once
// Points along the polygon of a curve's points, shared by every curve kind.
#include <vector>

#include "Math/AABBox.h"
#include "Math/Point.h"
#include "VarnothTypes.h"

namespace Mirevo {

class I3DCurve;

// a + (b - a)·t for each coordinate.
Varnoth::Math::CPoint3f Lerp(const Varnoth::Math::CPoint3f& a, const Varnoth::Math::CPoint3f& b, float t);

// t (clamped to [0, 1]) over the polygon's segments, each the same share of t; the closing segment
// of a closed polygon counts as one. t = 1 answers `closedEnd` for a closed polygon, the last
// point for an open one. The origin without points.
Varnoth::Math::CPoint3f PolygonPoint(const std::vector<Varnoth::Math::CPoint3f>& points, bool closed, float t,
                                     const Varnoth::Math::CPoint3f& closedEnd);

// t (clamped to [0, 1]) over the open polygon from the first point to the last, whether or not the
// curve is closed. The origin without points.
Varnoth::Math::CPoint3f UniformPoint(const std::vector<Varnoth::Math::CPoint3f>& points, float t);

// Grows the box to the curve's segments 0 .. n - 2, each sampled at both ends and at every one of
// `samplesPerSegment` steps; the closing segment of a closed curve is not sampled.
void MergeSegmentSamples(I3DCurve& curve, Varnoth::ULong samplesPerSegment, Varnoth::Math::CAABBox& box);

}  // namespace Mirevo
