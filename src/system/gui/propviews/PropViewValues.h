#pragma once
// How each type of value a property view shows reads in its edit boxes and comes back from what
// the user typed there: one text per component. Numbers show with four decimals (floats) or as
// plain integers; a typed number is read from the start of the text, after leading blanks, and
// the rest is ignored; a text that does not start with one gives 0.
#include <cstddef>
#include <string>

#include "Math/Point.h"
#include "Math/Quat.h"
#include "VarnothTypes.h"
#include "spinners/ValueText.h"

namespace Varnoth::Wexel {

// "-7".
std::string IntegerText(Long value);
// The decimal integer at the start of `text`, after leading blanks; a number beyond 32 bits is
// held to the nearest end of the range.
Long IntegerAtStart(const std::string& text);

struct CFloatValue {
  using Type = float;
  static constexpr std::size_t kComponents = 1;
  static std::string Text(const Type& value, std::size_t) { return ValueText(value); }
  static void Take(Type& value, std::size_t, const std::string& text) { value = NumberAtStart(text); }
};

struct CIntegerValue {
  using Type = Long;
  static constexpr std::size_t kComponents = 1;
  static std::string Text(const Type& value, std::size_t) { return IntegerText(value); }
  static void Take(Type& value, std::size_t, const std::string& text) { value = IntegerAtStart(text); }
};

// Any text, as it is.
struct CStringValue {
  using Type = std::string;
  static constexpr std::size_t kComponents = 1;
  static std::string Text(const Type& value, std::size_t) { return value; }
  static void Take(Type& value, std::size_t, const std::string& text) { value = text; }
};

// A value of float components, one edit box each, in the order of `Members`.
template <class Value, float Value::*... Members>
struct CFloatsValue {
  using Type = Value;
  static constexpr std::size_t kComponents = sizeof...(Members);
  static constexpr float Value::* kMembers[] = {Members...};
  static std::string Text(const Type& value, std::size_t component) { return ValueText(value.*kMembers[component]); }
  static void Take(Type& value, std::size_t component, const std::string& text) {
    value.*kMembers[component] = NumberAtStart(text);
  }
};

using CPoint3Value = CFloatsValue<Math::CPoint3f, &Math::CPoint3f::x, &Math::CPoint3f::y, &Math::CPoint3f::z>;
using CPoint4Value =
    CFloatsValue<Math::CPoint4f, &Math::CPoint4f::x, &Math::CPoint4f::y, &Math::CPoint4f::z, &Math::CPoint4f::w>;
using CQuatValue = CFloatsValue<Math::CQuatf, &Math::CQuatf::x, &Math::CQuatf::y, &Math::CQuatf::z, &Math::CQuatf::w>;

}  // namespace Varnoth::Wexel
