#pragma once
// A quaternion: the vector part x, y, z, then the scalar part w.

namespace Varnoth::Math {

template <class T>
struct CQuat {
  T x{};
  T y{};
  T z{};
  T w{};

  bool operator==(const CQuat&) const = default;
};

using CQuatf = CQuat<float>;

}  // namespace Varnoth::Math
