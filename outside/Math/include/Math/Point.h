#pragma once
// Points of two, three and four components, laid out in x, y, z, w order with no padding.

namespace Varnoth::Math {

template <class T>
struct CPoint2 {
  T x{};
  T y{};

  bool operator==(const CPoint2&) const = default;
};

template <class T>
struct CPoint3 {
  T x{};
  T y{};
  T z{};

  bool operator==(const CPoint3&) const = default;
};

template <class T>
struct CPoint4 {
  T x{};
  T y{};
  T z{};
  T w{};

  bool operator==(const CPoint4&) const = default;
};

using CPoint2f = CPoint2<float>;
using CPoint3f = CPoint3<float>;
using CPoint4f = CPoint4<float>;

}  // namespace Varnoth::Math
