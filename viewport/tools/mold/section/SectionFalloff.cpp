/*
 * Works out which points of a section line follow a drag, and how strongly. Both walks return
 * point indices with their distances from a centre and colour segments along the way; one starts
 * at the dragged point itself, the other at the point of another line nearest to it. FalloffWeight
 * later turns each stored distance into a share of the drag step. ResetSegmentColours takes the
 * colouring back.
 */
#include "tools/mold/section/SectionFalloff.h"

#include <cmath>

#include "Math/PointOps.h"
#include "Mirevo/I3DCurve.h"

namespace Mirevo {

using Varnoth::ULong;
using Varnoth::Math::CPoint3f;

namespace {

// sin(pi / 5): the blend's second inner control value.
constexpr float kOuterControlAngle = 0.62831855f;

float DistanceTo(I3DCurve& line, std::uint32_t index, const CPoint3f& centre) {
  return Varnoth::Math::Distance(line.GetPoint(index), centre);
}

// The steps of a ring walk of `count` points: half of them forward, the rest but the start backward.
std::uint32_t ForwardSteps(std::uint32_t count) { return count / 2; }
// With 8 points the walks take 4 and 3 steps, with 7 points 3 and 3, so each other point is
// reached once. A count of 0 would wrap around, but both walks return before using it.
std::uint32_t BackwardSteps(std::uint32_t count) { return count - count / 2 - 1; }

std::uint32_t Ahead(std::uint32_t start, std::uint32_t steps, std::uint32_t count) { return (start + steps) % count; }
// The indices are unsigned, so the count is added before subtracting: 3 steps behind point 1 of 8
// is 1 + 8 - 3 = 6.
std::uint32_t Behind(std::uint32_t start, std::uint32_t steps, std::uint32_t count) {
  return start >= steps ? start - steps : start + count - steps;
}

}  // namespace

// A cubic blend that falls from 1 at the centre to 0 at the range. For distance 5, range 10 and
// shape 0, t is 0.5 and the terms 0.125 + 0.375 + 0.220 give about 0.72. Distances beyond the
// range are not clamped; the walks leave such points out.
float FalloffWeight(float distance, float range, float shape) {
  // Written as a negation so that a NaN range is caught as well as zero, before the division.
  if (!(range > 0.0f)) return 0.0f;
  const float t = distance / range;
  const float u = 1.0f - t;
  return u * u * u + 3.0f * u * u * t * (1.0f - std::sin(shape)) + 3.0f * u * t * t * std::sin(kOuterControlAngle);
}

CAffectedPoints WalkSectionRing(I3DCurve& line, std::uint32_t dragged, float range, ULong colour) {
  CAffectedPoints affected{{dragged, 0.0f}};
  const std::uint32_t count = line.GetNumPoints();
  if (dragged >= count) return affected;
  const CPoint3f centre = line.GetPoint(dragged);

  std::uint32_t lastForward = dragged;
  for (std::uint32_t s = 1; s <= ForwardSteps(count); ++s) {
    const std::uint32_t i = Ahead(dragged, s, count);
    lastForward = i;
    const float d = DistanceTo(line, i, centre);
    // Segment i runs from point i to the next. It is coloured before the range test, so the
    // segment leading out of range is coloured too: from point 2, with 3 inside and 4 outside,
    // segments 2 and 3 are coloured but only 3 follows.
    line.SetSegmentColor(Ahead(dragged, s - 1, count), colour);
    // Stopping at the first point out of range keeps the followers in one unbroken run, even if
    // the line later bends back towards the centre.
    if (d > range) break;
    affected[i] = d;
  }
  for (std::uint32_t s = 1; s <= BackwardSteps(count); ++s) {
    const std::uint32_t i = Behind(dragged, s, count);
    const float d = DistanceTo(line, i, centre);
    line.SetSegmentColor(i, colour);
    if (d > range) break;
    affected[i] = d;
    // The two walks met: the segment between them closes the band.
    if (i == Ahead(lastForward, 1, count)) line.SetSegmentColor(lastForward, colour);
  }
  return affected;
}

std::optional<CAffectedPoints> WalkNearestPoints(I3DCurve& line, const CPoint3f& centre, float range, ULong colour) {
  const std::uint32_t count = line.GetNumPoints();
  std::optional<std::uint32_t> nearest;
  float nearestDistance = range;
  for (std::uint32_t i = 0; i < count; ++i) {
    const float d = DistanceTo(line, i, centre);
    // The search starts from the range and compares strictly, so a point exactly at the range does
    // not count, and of two equally near points the lower index wins.
    if (d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
    }
  }
  if (!nearest) return std::nullopt;

  // The nearest point keeps its real distance instead of 0, so its share shrinks the further its
  // line lies from the dragged point.
  CAffectedPoints affected{{*nearest, nearestDistance}};
  for (std::uint32_t s = 1; s <= ForwardSteps(count); ++s) {
    const std::uint32_t i = Ahead(*nearest, s, count);
    const float d = DistanceTo(line, i, centre);
    // Here the test comes before the colouring, so the segment leading out of range keeps its
    // colour.
    if (d > range) break;
    affected[i] = d;
    line.SetSegmentColor(Ahead(*nearest, s - 1, count), colour);
  }
  for (std::uint32_t s = 1; s <= BackwardSteps(count); ++s) {
    const std::uint32_t i = Behind(*nearest, s, count);
    const float d = DistanceTo(line, i, centre);
    if (d > range) break;
    affected[i] = d;
    line.SetSegmentColor(i, colour);
  }
  return affected;
}

void ResetSegmentColours(I3DCurve& line) {
  const ULong count = line.GetNumPoints();
  // A closed line has one more segment, from its last point back to the first: 5 points give 5
  // segments closed and 4 open. The test for 0 keeps the unsigned subtraction from wrapping.
  const ULong segments = line.IsClosed() ? count : (count > 0 ? count - 1 : 0);
  const ULong colour = line.GetColor();
  for (ULong segment = 0; segment < segments; ++segment) line.SetSegmentColor(segment, colour);
}

}  // namespace Mirevo
