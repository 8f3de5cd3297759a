#pragma once
// A colour of four components in red, green, blue, alpha order.

namespace Varnoth::Math {

template <class T>
struct CColor {
  T r{};
  T g{};
  T b{};
  T a{};
};

using CColorf = CColor<float>;
using CColorb = CColor<unsigned char>;

}  // namespace Varnoth::Math
