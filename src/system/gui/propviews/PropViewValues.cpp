// Integers in the property views' edit boxes.
#include "propviews/PropViewValues.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace Varnoth::Wexel {

std::string IntegerText(Long value) { return std::to_string(value); }

// Digits are taken only while the number still fits, so no length of text overflows.
Long IntegerAtStart(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<Long>::min()} : std::numeric_limits<Long>::max();
  std::int64_t magnitude = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude >= limit) {
      magnitude = limit;
      break;
    }
  }
  return static_cast<Long>(negative ? -magnitude : magnitude);
}

}  // namespace Varnoth::Wexel
