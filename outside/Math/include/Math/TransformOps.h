#pragma once
// What a transform does: points map as p' = p x R + t, directions as d' = d x R. Composing "A then
// B" gives R = A.R x B.R and t = A.t x B.R + B.t. Widened to 4 x 4, the rotation rows get a 0 and
// the translation row a 1, so that (x, y, z, 1) x M maps as the transform does.
#include "Math/MatrixOps.h"
#include "Math/PointOps.h"
#include "Math/Transform.h"

namespace Varnoth::Math {

template <class T>
CPoint3<T> TransformPoint(const CTransform<T>& a, const CPoint3<T>& p) {
  return p * a.basis + a.translation;
}

template <class T>
CPoint3<T> TransformDirection(const CTransform<T>& a, const CPoint3<T>& d) {
  return d * a.basis;
}

// first applied, then second.
template <class T>
CTransform<T> Compose(const CTransform<T>& first, const CTransform<T>& second) {
  return {first.basis * second.basis, first.translation * second.basis + second.translation};
}

template <class T>
CMatrix<T, 4, 4> ToMatrix4(const CTransform<T>& a) {
  CMatrix<T, 4, 4> wide;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) wide.m[i][j] = a.basis.m[i][j];
  wide.m[3][0] = a.translation.x;
  wide.m[3][1] = a.translation.y;
  wide.m[3][2] = a.translation.z;
  wide.m[3][3] = T(1);
  return wide;
}

}  // namespace Varnoth::Math
