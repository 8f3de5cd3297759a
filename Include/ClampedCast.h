#pragma once
// Numbers from outside (the desktop's wheel turns and positions, sizes and places from files,
// scripts and the console) converted to an integer type: whatever the value, the answer is the
// nearest one the type holds, a float truncated toward zero and NaN 0. A plain conversion of a
// value the type cannot hold is undefined. Integer sums that may overflow are made in Int64 and
// then clamped: ClampedCast<Long>(Int64{a} + b).
#include <concepts>
#include <limits>
#include <utility>

namespace Varnoth {

template <std::integral To, std::floating_point From>
constexpr To ClampedCast(From value) {
  using Limits = std::numeric_limits<To>;
  if (value != value) return 0;  // NaN
  // 2 to the power of the type's value bits, exact in every floating type: the first value past
  // the largest, and (negated) the smallest of a signed type.
  const From bound = From{2} * static_cast<From>(To{1} << (Limits::digits - 1));
  if (!(value < bound)) return Limits::max();
  if (Limits::is_signed ? value <= -bound : value <= From{-1}) return Limits::min();
  return static_cast<To>(value);
}

template <std::integral To, std::integral From>
constexpr To ClampedCast(From value) {
  using Limits = std::numeric_limits<To>;
  if (std::cmp_less(value, Limits::min())) return Limits::min();
  if (std::cmp_greater(value, Limits::max())) return Limits::max();
  return static_cast<To>(value);
}

}  // namespace Varnoth
