/*
 * The argument types choose the comparison: the transform overload hands its basis to the matrix
 * template and its translation to the three-component point overload. EXPECT_NEAR records a
 * failure and carries on, so one call can report several differing components. AllFinite and Rows3
 * serve the tests that check or build whole matrices.
 */
#pragma once
// Comparisons of Math values within a tolerance, naming the component that differs.
#include <gtest/gtest.h>

#include <cmath>

#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Transform.h"

namespace Varnoth::Math::Testing {

inline void ExpectNear(const CPoint2f& actual, const CPoint2f& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

inline void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

template <int Rows, int Cols>
void ExpectNear(const CMatrix<float, Rows, Cols>& actual, const CMatrix<float, Rows, Cols>& expected, float tolerance) {
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Cols; ++j) EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "m" << i << j;
}

inline void ExpectNear(const CTransformf& actual, const CTransformf& expected, float tolerance) {
  ExpectNear(actual.basis, expected.basis, tolerance);
  ExpectNear(actual.translation, expected.translation, tolerance);
}

template <int Rows, int Cols>
bool AllFinite(const CMatrix<float, Rows, Cols>& matrix) {
  for (const auto& row : matrix.m)
    for (float value : row)
      if (!std::isfinite(value)) return false;
  return true;
}

// With row vectors, p' = p x R, so r0, r1 and r2 are the images of the x, y and z axes.
inline CMatrix3f Rows3(CPoint3f r0, CPoint3f r1, CPoint3f r2) {
  return CMatrix3f{{{r0.x, r0.y, r0.z}, {r1.x, r1.y, r1.z}, {r2.x, r2.y, r2.z}}};
}

}  // namespace Varnoth::Math::Testing
