#pragma once
// A matrix of Rows by Cols values, stored row after row.

namespace Varnoth::Math {

template <class T, int Rows, int Cols>
struct CMatrix {
  static_assert(Rows > 0 && Cols > 0);

  T* operator[](int row) { return m[row]; }
  const T* operator[](int row) const { return m[row]; }
  bool operator==(const CMatrix&) const = default;

  static CMatrix Identity()
    requires(Rows == Cols)
  {
    CMatrix identity;
    for (int i = 0; i < Rows; ++i) identity.m[i][i] = T(1);
    return identity;
  }

  T m[Rows][Cols]{};
};

using CMatrix3f = CMatrix<float, 3, 3>;
using CMatrix4f = CMatrix<float, 4, 4>;

}  // namespace Varnoth::Math
