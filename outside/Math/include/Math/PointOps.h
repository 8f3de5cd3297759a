/*
 * Gives the point structs component-wise vector arithmetic that leaves its operands alone, except
 * for += and -=, which write to the left one. The length functions stack: Distance subtracts and
 * calls Length, Length takes the root of LengthSquared, and LengthSquared is a point's Dot with
 * itself. One template of each therefore serves two, three and four components. Normalise divides
 * by that same Length.
 */
#pragma once
// Arithmetic on points taken as vectors: sums, differences, scaling, dot and cross products,
// lengths and normalising. A zero vector normalises to (0, 0, 0), never to NaN.
#include <cmath>

#include "Math/Point.h"

namespace Varnoth::Math {

template <class T> CPoint2<T> operator+(const CPoint2<T>& a, const CPoint2<T>& b) { return {a.x + b.x, a.y + b.y}; }
template <class T> CPoint2<T> operator-(const CPoint2<T>& a, const CPoint2<T>& b) { return {a.x - b.x, a.y - b.y}; }
template <class T> CPoint2<T> operator-(const CPoint2<T>& a) { return {-a.x, -a.y}; }
// T is deduced from both arguments, so the factor must have exactly the component type: a CPoint2f
// times 0.5f compiles, times 0.5 does not.
template <class T> CPoint2<T> operator*(const CPoint2<T>& a, T k) { return {a.x * k, a.y * k}; }
template <class T> CPoint2<T> operator*(T k, const CPoint2<T>& a) { return a * k; }
template <class T> CPoint2<T> operator/(const CPoint2<T>& a, T k) { return {a.x / k, a.y / k}; }

template <class T> CPoint3<T> operator+(const CPoint3<T>& a, const CPoint3<T>& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
template <class T> CPoint3<T> operator-(const CPoint3<T>& a, const CPoint3<T>& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
template <class T> CPoint3<T> operator-(const CPoint3<T>& a) { return {-a.x, -a.y, -a.z}; }
template <class T> CPoint3<T> operator*(const CPoint3<T>& a, T k) { return {a.x * k, a.y * k, a.z * k}; }
template <class T> CPoint3<T> operator*(T k, const CPoint3<T>& a) { return a * k; }
template <class T> CPoint3<T> operator/(const CPoint3<T>& a, T k) { return {a.x / k, a.y / k, a.z / k}; }

template <class T> CPoint4<T> operator+(const CPoint4<T>& a, const CPoint4<T>& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
template <class T> CPoint4<T> operator-(const CPoint4<T>& a, const CPoint4<T>& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
template <class T> CPoint4<T> operator-(const CPoint4<T>& a) { return {-a.x, -a.y, -a.z, -a.w}; }
template <class T> CPoint4<T> operator*(const CPoint4<T>& a, T k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
template <class T> CPoint4<T> operator*(T k, const CPoint4<T>& a) { return a * k; }
template <class T> CPoint4<T> operator/(const CPoint4<T>& a, T k) { return {a.x / k, a.y / k, a.z / k, a.w / k}; }

// The sum is a complete temporary before it is assigned, so a += a works. The constraint limits
// the template to types that have a matching +.
template <class P> P& operator+=(P& a, const P& b) requires requires { a + b; } { return a = a + b; }
template <class P> P& operator-=(P& a, const P& b) requires requires { a - b; } { return a = a - b; }

template <class T> T Dot(const CPoint2<T>& a, const CPoint2<T>& b) { return a.x * b.x + a.y * b.y; }
template <class T> T Dot(const CPoint3<T>& a, const CPoint3<T>& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
template <class T> T Dot(const CPoint4<T>& a, const CPoint4<T>& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

template <class T>
CPoint3<T> Cross(const CPoint3<T>& a, const CPoint3<T>& b) {
  // Order matters, as swapping a and b flips the sign. The x axis cross the y axis gives z = 1 * 1
  // - 0 * 0 = 1, the +z axis.
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <class P> auto LengthSquared(const P& a) { return Dot(a, a); }
template <class P> auto Length(const P& a) { return std::sqrt(LengthSquared(a)); }
template <class P> auto Distance(const P& a, const P& b) { return Length(a - b); }

template <class P>
P Normalise(const P& a) {
  auto length = Length(a);
  // Written as a negated test so that a NaN length takes this exit too.
  if (!(length > 0)) return P{};
  return a / length;
}

}  // namespace Varnoth::Math
