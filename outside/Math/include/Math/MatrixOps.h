#pragma once
// Products of matrices, row vectors times matrices (points are rows: p' = p x M), transposes and
// the 3 x 3 determinant.
#include "Math/Matrix.h"
#include "Math/Point.h"

namespace Varnoth::Math {

template <class T, int Rows, int Inner, int Cols>
CMatrix<T, Rows, Cols> operator*(const CMatrix<T, Rows, Inner>& a, const CMatrix<T, Inner, Cols>& b) {
  CMatrix<T, Rows, Cols> product;
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Cols; ++j) {
      T sum{};
      for (int k = 0; k < Inner; ++k) sum += a.m[i][k] * b.m[k][j];
      product.m[i][j] = sum;
    }
  return product;
}

template <class T>
CPoint3<T> operator*(const CPoint3<T>& p, const CMatrix<T, 3, 3>& m) {
  auto column = [&](int j) { return p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j]; };
  return {column(0), column(1), column(2)};
}

template <class T>
CPoint4<T> operator*(const CPoint4<T>& p, const CMatrix<T, 4, 4>& m) {
  auto column = [&](int j) { return p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + p.w * m.m[3][j]; };
  return {column(0), column(1), column(2), column(3)};
}

template <class T, int Rows, int Cols>
CMatrix<T, Cols, Rows> Transpose(const CMatrix<T, Rows, Cols>& a) {
  CMatrix<T, Cols, Rows> t;
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Cols; ++j) t.m[j][i] = a.m[i][j];
  return t;
}

template <class T>
T Determinant(const CMatrix<T, 3, 3>& a) {
  const auto& m = a.m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Column j as a vector (a camera's side, up and view axes are the columns of its view rotation).
template <class T>
CPoint3<T> Column(const CMatrix<T, 3, 3>& a, int j) {
  return {a.m[0][j], a.m[1][j], a.m[2][j]};
}

}  // namespace Varnoth::Math
