/*
 * Checks vector arithmetic and the distance from a point to a segment against values worked out by
 * hand. Exact comparison is used where the inputs and results are representable as floats, and a
 * tolerance or EXPECT_FLOAT_EQ where rounding can enter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math/PointOps.h"
#include "Math/SegmentDistance.h"
#include "MathTestSupport.h"

namespace Varnoth::Math {
namespace {

using Testing::ExpectNear;

TEST(PointOps, ArithmeticDotCrossAndLength) {
  const CPoint3f a{1, 2, 3}, b{-4, 5, 0.5f};
  EXPECT_EQ(a + b, (CPoint3f{-3, 7, 3.5f}));
  EXPECT_EQ(a - b, (CPoint3f{5, -3, 2.5f}));
  EXPECT_EQ(a * 2.0f, (CPoint3f{2, 4, 6}));
  EXPECT_EQ(-a, (CPoint3f{-1, -2, -3}));
  EXPECT_FLOAT_EQ(Dot(a, b), 7.5f);
  // Cross follows x, y, z in that order whatever the handedness of the space using it.
  EXPECT_EQ(Cross(CPoint3f{1, 0, 0}, CPoint3f{0, 1, 0}), (CPoint3f{0, 0, 1}));
  // Unequal, mixed-sign components expose a swapped term or sign that unit axes could hide; the
  // result is (-14, -12.5, 13).
  EXPECT_EQ(Cross(a, b), (CPoint3f{2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4}));
  EXPECT_FLOAT_EQ(Length(CPoint2f{3, 4}), 5);
  EXPECT_FLOAT_EQ(Length(CPoint4f{1, 1, 1, 1}), 2);
}

TEST(PointOps, NormaliseGivesUnitLengthAndLeavesZeroAtZero) {
  ExpectNear(Normalise(CPoint3f{0, 3, 4}), {0, 0.6f, 0.8f}, 1e-7f);
  EXPECT_EQ(Normalise(CPoint3f{}), (CPoint3f{}));
  EXPECT_EQ(Normalise(CPoint2f{}), (CPoint2f{}));
  // NaN compares unequal to zero, so a plain test for zero length would let it through; it too
  // must give the zero vector.
  const CPoint3f nan = Normalise(CPoint3f{NAN, 0, 0});
  EXPECT_EQ(nan, (CPoint3f{}));
}

// Beyond either end the distance is to that endpoint: from (4, 4) to b = (1, 0) the offset is (3,
// 4), hence 5. With a equal to b there is no direction to project on, and the distance to the
// point remains.
TEST(SegmentDistance, TheThreeRegionsAndASegmentOfNoLength) {
  struct Case {
    const char* what;
    CPoint2f a, b, s;
    float distance;
  } cases[] = {
      {"before a", {0, 0}, {1, 0}, {-3, 4}, 5},
      {"past b", {0, 0}, {1, 0}, {4, 4}, 5},
      {"beside the segment", {0, 0}, {2, 0}, {0.5f, -0.25f}, 0.25f},
      {"on the segment", {-1, -1}, {1, 1}, {0.5f, 0.5f}, 0},
      {"no length", {1, 1}, {1, 1}, {1, 4}, 3},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PointSegmentDistance(c.a, c.b, c.s), c.distance) << c.what;
}

}  // namespace
}  // namespace Varnoth::Math
