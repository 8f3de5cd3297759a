#pragma once
// Whether a segment on the screen crosses a rectangle, by Cohen-Sutherland clipping: each end gets
// a region code (8 above, 4 below, 2 right, 1 left), and the end outside is moved onto the edge it
// lies beyond until both lie inside or both beyond one edge.
#include "Math/Point.h"

namespace Mirevo {

// The rectangle of corners leftTop and rightBottom, y up; its edges count as inside.
bool SegmentMeetsRectangle(Varnoth::Math::CPoint2f a, Varnoth::Math::CPoint2f b, const Varnoth::Math::CPoint2f& leftTop,
                           const Varnoth::Math::CPoint2f& rightBottom);

}  // namespace Mirevo
