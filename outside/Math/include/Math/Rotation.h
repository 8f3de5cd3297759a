#pragma once
// Rotation matrices for row vectors (p' = p x R), from a quaternion or from an axis and an angle.
// Both turn the same way: a positive quarter turn about z takes x to y, about x takes y to z,
// about y takes z to x.
#include <cmath>

#include "Math/Matrix.h"
#include "Math/PointOps.h"
#include "Math/Quat.h"

namespace Varnoth::Math {

// A quaternion that is not of unit length is taken as its normalised self; the zero quaternion,
// which is no rotation at all, gives the identity.
template <class T>
CMatrix<T, 3, 3> RotationFromQuat(const CQuat<T>& q) {
  const T norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!(norm > T(0))) return CMatrix<T, 3, 3>::Identity();
  const T s = T(2) / norm;
  const T xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
  const T xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
  const T wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
  CMatrix<T, 3, 3> r;
  r.m[0][0] = T(1) - (yy + zz); r.m[0][1] = xy + wz;            r.m[0][2] = xz - wy;
  r.m[1][0] = xy - wz;            r.m[1][1] = T(1) - (xx + zz); r.m[1][2] = yz + wx;
  r.m[2][0] = xz + wy;            r.m[2][1] = yz - wx;            r.m[2][2] = T(1) - (xx + yy);
  return r;
}

// The axis need not be of unit length; a zero axis gives the identity.
template <class T>
CMatrix<T, 3, 3> RotationFromAxisAngle(const CPoint3<T>& axis, T radians) {
  const CPoint3<T> k = Normalise(axis);
  if (k == CPoint3<T>{}) return CMatrix<T, 3, 3>::Identity();
  const T c = std::cos(radians), s = std::sin(radians), v = T(1) - c;
  CMatrix<T, 3, 3> r;
  r.m[0][0] = k.x * k.x * v + c;       r.m[0][1] = k.x * k.y * v + k.z * s; r.m[0][2] = k.x * k.z * v - k.y * s;
  r.m[1][0] = k.y * k.x * v - k.z * s; r.m[1][1] = k.y * k.y * v + c;       r.m[1][2] = k.y * k.z * v + k.x * s;
  r.m[2][0] = k.z * k.x * v + k.y * s; r.m[2][1] = k.z * k.y * v - k.x * s; r.m[2][2] = k.z * k.z * v + c;
  return r;
}

}  // namespace Varnoth::Math
