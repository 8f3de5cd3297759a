#pragma once
// The falloff of the section edition tool: which points follow a dragged section point, how far
// each is from it, and how much of the drag each takes. The walks also highlight the segments they
// cross, so the user sees the band that will move.
#include <cstdint>
#include <map>
#include <optional>

#include "Math/Point.h"
#include "VarnothTypes.h"

namespace Mirevo {

class I3DCurve;

// Point index -> its distance to the dragged point's place, in ascending index order.
using CAffectedPoints = std::map<std::uint32_t, float>;

// 1 at the dragged point, 0 at `range`: a cubic blend whose inner control values are
// 1 - sin(shape) and sin(pi / 5). Meant for a range above 0; 0 otherwise.
float FalloffWeight(float distance, float range, float shape);

// The dragged point's own line walked as a closed ring from point `dragged`, forward over half the
// points and backward over the rest, each way up to the first point beyond `range` (a point at
// exactly the range is kept). The dragged point is listed at distance 0. Each segment stepped over
// is coloured `colour`, the one that reaches the first point beyond the range too.
CAffectedPoints WalkSectionRing(I3DCurve& line, std::uint32_t dragged, float range, Varnoth::ULong colour);

// The points of a neighbouring line that follow a drag at `centre`: its point nearest to the centre
// (the lower index on a tie) when it lies strictly within `range`, and the points on either side of
// it, walked as on a ring, up to the first one beyond the range; the segments joining listed
// points are coloured. Nothing when no point is strictly within the range.
std::optional<CAffectedPoints> WalkNearestPoints(I3DCurve& line, const Varnoth::Math::CPoint3f& centre, float range,
                                                 Varnoth::ULong colour);

// Every segment of the line back to the line's own colour.
void ResetSegmentColours(I3DCurve& line);

}  // namespace Mirevo
