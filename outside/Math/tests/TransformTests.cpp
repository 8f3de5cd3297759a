/*
 * Checks composition, inversion and rotation of affine transforms that act on row vectors, p' = p
 * x basis + translation. The hand-written quarter turns are the common reference: they feed the
 * composition and inverse tests and are the expected results of the rotation builders. Having
 * entries of only 0 and 1 in magnitude, they allow a tolerance of 0 in many checks, while results
 * that pass through roots or sines get a small one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Math/Inverse.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "MathTestSupport.h"

namespace Varnoth::Math {
namespace {

using Testing::ExpectNear;
using Testing::Rows3;

// Quarter turns written out by hand, as rows for p' = p x R.
const CMatrix3f kTurnAboutZ = Rows3({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});  // x to y
const CMatrix3f kTurnAboutX = Rows3({1, 0, 0}, {0, 0, 1}, {0, -1, 0});  // y to z
const CMatrix3f kTurnAboutY = Rows3({0, 0, -1}, {0, 1, 0}, {1, 0, 0});  // z to x

// Follow (1, 0, 0) through a then b: the turn about z gives (0, 1, 0), the shift (1, 1, 0), the
// turn about x (1, 0, 1) and the last shift (1, 0, 3). Both orders happen to give the translation
// (1, 0, 2), so it is the basis and the image that tell them apart.
TEST(Transform, CompositionAppliesTheFirstThenTheSecond) {
  const CTransformf a{kTurnAboutZ, {1, 0, 0}};
  const CTransformf b{kTurnAboutX, {0, 0, 2}};
  struct Case {
    const char* what;
    CTransformf composed;
    CTransformf expected;
    CPoint3f image;  // of (1, 0, 0)
  } cases[] = {
      {"a then b", Compose(a, b), {Rows3({0, 0, 1}, {-1, 0, 0}, {0, -1, 0}), {1, 0, 2}}, {1, 0, 3}},
      {"b then a", Compose(b, a), {Rows3({0, 1, 0}, {0, 0, 1}, {1, 0, 0}), {1, 0, 2}}, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(c.composed, c.expected, 0);
    ExpectNear(TransformPoint(c.composed, CPoint3f{1, 0, 0}), c.image, 0);
  }
  // Composing agrees with applying one after the other, and directions ignore the translation.
  ExpectNear(TransformPoint(b, TransformPoint(a, CPoint3f{0.5f, -2, 3})), TransformPoint(Compose(a, b), CPoint3f{0.5f, -2, 3}), 1e-6f);
  ExpectNear(TransformDirection(a, CPoint3f{1, 0, 0}), {0, 1, 0}, 0);
}

// The point (1, 2, 3) maps to (-2, 2, 9) by the basis and to (2, 7, 15) with the translation. The
// translation sits in the fourth row, and the fourth column 0, 0, 0, 1 is what carries w = 1
// through unchanged.
TEST(Transform, WideningMapsAsTheTransform) {
  const CTransformf a{Rows3({0, 2, 0}, {-1, 0, 0}, {0, 0, 3}), {4, 5, 6}};
  const CMatrix4f wide = ToMatrix4(a);
  const CPoint4f image = CPoint4f{1, 2, 3, 1} * wide;
  ExpectNear(CPoint3f{image.x, image.y, image.z}, TransformPoint(a, CPoint3f{1, 2, 3}), 0);
  EXPECT_EQ(image.w, 1);
  EXPECT_EQ((CPoint4f{wide.m[0][3], wide.m[1][3], wide.m[2][3], wide.m[3][3]}), (CPoint4f{0, 0, 0, 1}));
}

TEST(Inverse, CofactorsOverTheDeterminantWithTheSubstituteBelowTheThreshold) {
  struct Case {
    const char* what;
    CMatrix3f basis;
    CMatrix3f expected;
  } cases[] = {
      {"rotation", kTurnAboutZ, Rows3({0, -1, 0}, {1, 0, 0}, {0, 0, 1})},
      {"scale", Rows3({2, 0, 0}, {0, 4, 0}, {0, 0, 0.5f}), Rows3({0.5f, 0, 0}, {0, 0.25f, 0}, {0, 0, 2})},
      {"determinant just above the threshold", Rows3({0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.01f}),
       Rows3({100, 0, 0}, {0, 100, 0}, {0, 0, 100})},
      // det 1e-8: 1 / det would make the entries 1e3 and 1e5; the substitute makes them cofactor x 8388608.
      {"determinant below the threshold", Rows3({0.001f, 0, 0}, {0, 0.001f, 0}, {0, 0, 0.01f}),
       Rows3({0.00001f * 8388608, 0, 0}, {0, 0.00001f * 8388608, 0}, {0, 0, 0.000001f * 8388608})},
      {"singular", Rows3({1, 2, 3}, {2, 4, 6}, {0, 0, 1}),
       Rows3({4 * 8388608.0f, -2 * 8388608.0f, 0}, {-2 * 8388608.0f, 8388608, 0}, {0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CMatrix3f inverse = Inverse(c.basis);
    // The expected entries run from 0 to over 33 million, so the tolerance is relative, with a
    // small fixed part for the zeros.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(inverse.m[i][j], c.expected.m[i][j], std::abs(c.expected.m[i][j]) * 1e-4f + 1e-6f);
  }
  // The threshold applies to the magnitude: -4 is inverted normally, while -1e-9 gets the
  // substitute, which is positive whatever the sign of the determinant.
  EXPECT_EQ(InverseDeterminant(-1e-9f), 8388608.0f);
  EXPECT_EQ(InverseDeterminant(-4.0f), -0.25f);
}

TEST(Inverse, TransformInverseUndoesTheTransform) {
  const CTransformf a{kTurnAboutZ, {1, 0, 0}};
  const CTransformf inverse = Inverse(a);
  // The inverse translation is minus the original taken through the inverse basis: (1, 0, 0)
  // becomes (0, -1, 0), and negated (0, 1, 0).
  ExpectNear(inverse, {Rows3({0, -1, 0}, {1, 0, 0}, {0, 0, 1}), {0, 1, 0}}, 0);
  // Turn and uneven scale together make a basis whose transpose is not its inverse, so a shortcut
  // valid for pure rotations would fail. Its determinant is 2 x 1 x 0.5 = 1, far from the
  // substitute.
  const CTransformf b{Compose(CTransformf{kTurnAboutX, {3, -2, 7}}, CTransformf{Rows3({2, 0, 0}, {0, 1, 0}, {0, 0, 0.5f}), {0, 1, 0}})};
  ExpectNear(Compose(b, Inverse(b)), CTransformf::Identity(), 1e-6f);
  ExpectNear(Compose(Inverse(b), b), CTransformf::Identity(), 1e-6f);
}

TEST(Rotation, QuarterTurnsByQuaternionAndByAxisAngleAgree) {
  // A quaternion holds the sine and cosine of half the angle; for a quarter turn that is 45
  // degrees, where both equal sqrt(2) / 2. The order is x, y, z, w.
  const float half = std::numbers::sqrt2_v<float> / 2;
  struct Case {
    const char* what;
    CPoint3f axis;
    CQuatf quarterTurn;
    CMatrix3f expected;
  } cases[] = {
      {"about x", {1, 0, 0}, {half, 0, 0, half}, kTurnAboutX},
      {"about y", {0, 1, 0}, {0, half, 0, half}, kTurnAboutY},
      {"about z", {0, 0, 1}, {0, 0, half, half}, kTurnAboutZ},
      {"about z, quaternion not of unit length", {0, 0, 5}, {0, 0, 3 * half, 3 * half}, kTurnAboutZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(RotationFromQuat(c.quarterTurn), c.expected, 1e-6f);
    ExpectNear(RotationFromAxisAngle(c.axis, std::numbers::pi_v<float> / 2), c.expected, 1e-6f);
  }
  // A third of a turn about the diagonal cycles the axes: x to y, y to z.
  const float s = std::sin(std::numbers::pi_v<float> / 3) / std::sqrt(3.0f), w = std::cos(std::numbers::pi_v<float> / 3);
  const CMatrix3f byQuat = RotationFromQuat(CQuatf{s, s, s, w});
  ExpectNear(byQuat, RotationFromAxisAngle(CPoint3f{1, 1, 1}, 2 * std::numbers::pi_v<float> / 3), 1e-6f);
  ExpectNear(CPoint3f{1, 0, 0} * byQuat, {0, 1, 0}, 1e-6f);
  ExpectNear(CPoint3f{0, 1, 0} * byQuat, {0, 0, 1}, 1e-6f);
}

TEST(Rotation, NoRotationGivesTheIdentity) {
  EXPECT_EQ(RotationFromQuat(CQuatf{}), CMatrix3f::Identity());
  // A zero axis gives no direction to turn about, so the angle of 1 is ignored.
  EXPECT_EQ(RotationFromAxisAngle(CPoint3f{}, 1.0f), CMatrix3f::Identity());
}

}  // namespace
}  // namespace Varnoth::Math
