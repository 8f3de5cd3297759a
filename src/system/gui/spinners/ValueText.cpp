// A value's text and a typed number.
#include "spinners/ValueText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Varnoth::Wexel {

std::string ValueText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
  return buffer;
}

// Only plain decimal notation counts: no hex, "inf" or "nan", which would leave the spinner stuck
// on a value no step can change.
float NumberAtStart(const std::string& text) {
  const char* at = text.c_str();
  const char* end = at + text.size();
  while (at != end && std::isspace(static_cast<unsigned char>(*at))) ++at;
  bool negative = false;
  if (at != end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  const bool digitFirst = at != end && std::isdigit(static_cast<unsigned char>(*at));
  const bool pointFirst = end - at >= 2 && at[0] == '.' && std::isdigit(static_cast<unsigned char>(at[1]));
  if (!digitFirst && !pointFirst) return 0;
  float number = 0;
  const auto [stop, error] = std::from_chars(at, end, number, std::chars_format::general);
  if (error != std::errc{} || !std::isfinite(number)) return 0;
  return negative ? -number : number;
}

}  // namespace Varnoth::Wexel
