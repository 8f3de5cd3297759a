#pragma once
// A rotation and scale part of 3 by 3 values followed by a translation, in that order in memory.
#include "Math/Matrix.h"
#include "Math/Point.h"

namespace Varnoth::Math {

template <class T>
struct CTransform {
  CMatrix<T, 3, 3> basis;
  CPoint3<T> translation;

  bool operator==(const CTransform&) const = default;

  // No rotation, no scale, no translation.
  static CTransform Identity() { return {CMatrix<T, 3, 3>::Identity(), {}}; }
};

using CTransformf = CTransform<float>;

}  // namespace Varnoth::Math
