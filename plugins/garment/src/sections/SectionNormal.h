#pragma once
// The unit normal of a section's plane, from the two diagonals across its ring of points.
#include "Mirevo/I3DCurve.h"

namespace Mirevo {

// Point 0 to the point half-way round crossed with the points a quarter and three quarters round,
// turned so that y is never negative. Fewer than 4 points, or diagonals whose cross product has no
// usable length (0 or not finite), give (0, 1, 0).
Varnoth::Math::CPoint3f SectionNormal(I3DCurve& curve);

}  // namespace Mirevo
