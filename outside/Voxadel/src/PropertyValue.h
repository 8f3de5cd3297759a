#pragma once
// A property's value and the type code that goes with each C++ type.
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

#include "Voxadel/IGrob.h"

namespace Varnoth::Voxadel {

// An object property keeps its text here; its object is kept beside it.
using PropertyValue = std::variant<Long, float, bool, std::string, Math::CPoint3f, Math::CPoint4f, Math::CQuatf,
                                   Math::CTransformf, Math::CMatrix4f>;

template <class T>
struct PropertyTypeOf;
template <> struct PropertyTypeOf<Long> { static constexpr PropertyType value = ePropertyLong; };
template <> struct PropertyTypeOf<float> { static constexpr PropertyType value = ePropertyFloat; };
template <> struct PropertyTypeOf<bool> { static constexpr PropertyType value = ePropertyBool; };
template <> struct PropertyTypeOf<std::string> { static constexpr PropertyType value = ePropertyString; };
template <> struct PropertyTypeOf<Math::CPoint3f> { static constexpr PropertyType value = ePropertyPoint3; };
template <> struct PropertyTypeOf<Math::CPoint4f> { static constexpr PropertyType value = ePropertyPoint4; };
template <> struct PropertyTypeOf<Math::CQuatf> { static constexpr PropertyType value = ePropertyQuat; };
template <> struct PropertyTypeOf<Math::CTransformf> { static constexpr PropertyType value = ePropertyTransform; };
template <> struct PropertyTypeOf<Math::CMatrix4f> { static constexpr PropertyType value = ePropertyMatrix; };

const char* PropertyTypeName(PropertyType type);

// Bit for bit, so that a link loop carrying NaN still ends and -0 differs from 0.
inline bool SameValue(const PropertyValue& a, const PropertyValue& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& left) {
        using T = std::decay_t<decltype(left)>;
        const T& right = std::get<T>(b);
        if constexpr (std::is_same_v<T, std::string>) {
          return left == right;
        } else if constexpr (std::is_same_v<T, bool>) {
          return left == right;
        } else {
          return std::memcmp(&left, &right, sizeof(T)) == 0;
        }
      },
      a);
}

}  // namespace Varnoth::Voxadel
