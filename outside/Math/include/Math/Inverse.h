#pragma once
// The one inverse rule of the engine, used by every caller that inverts a basis or a transform:
// cofactors over the determinant, and where the determinant is too small to divide by
// (|det| < 1.1920929e-7) 8388608.0 stands in for 1 / det, so that a degenerate basis gives a
// large but finite result instead of infinities.
#include <cmath>

#include "Math/MatrixOps.h"
#include "Math/Transform.h"

namespace Varnoth::Math {

inline constexpr float kSmallestDeterminant = 1.1920929e-7f;
inline constexpr float kDeterminantSubstitute = 8388608.0f;

template <class T>
T InverseDeterminant(T determinant) {
  if (std::abs(determinant) < T(kSmallestDeterminant)) return T(kDeterminantSubstitute);
  return T(1) / determinant;
}

template <class T>
CMatrix<T, 3, 3> Inverse(const CMatrix<T, 3, 3>& a) {
  const auto& m = a.m;
  const T k = InverseDeterminant(Determinant(a));
  CMatrix<T, 3, 3> inverse;
  // The adjugate: the transposed cofactors.
  inverse.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
  inverse.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
  inverse.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
  inverse.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
  inverse.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
  inverse.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
  inverse.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
  inverse.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
  inverse.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
  return inverse;
}

// p' = p x R + t undone: p = (p' - t) x R^-1, so the translation is -t x R^-1.
template <class T>
CTransform<T> Inverse(const CTransform<T>& a) {
  CTransform<T> inverse;
  inverse.basis = Inverse(a.basis);
  const CPoint3<T>& t = a.translation;
  inverse.translation = CPoint3<T>{-t.x, -t.y, -t.z} * inverse.basis;
  return inverse;
}

}  // namespace Varnoth::Math
