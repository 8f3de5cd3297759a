/*
 * Turns the text of a grob file's property into a typed PropertyValue. PropertyTypeOfCode maps the
 * type code to a PropertyType, and ParsePropertyValue then picks the parser for that type. The
 * parsers work in locals and the result is assigned last, so a text that fails leaves the caller's
 * value as it was.
 */
#include "GrobValues.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace Varnoth::Voxadel {

namespace {

struct TypeCode {
  const char* code;
  PropertyType type;
};

// Both "i" and "ui" give ePropertyLong, which is why ParseLong takes the signed and the unsigned
// 32-bit range.
constexpr TypeCode kTypeCodes[] = {
    {"i", ePropertyLong},    {"ui", ePropertyLong},         {"f", ePropertyFloat},      {"b", ePropertyBool},
    {"s", ePropertyString},  {"p3", ePropertyPoint3},       {"p4", ePropertyPoint4},    {"q", ePropertyQuat},
    {"t", ePropertyTransform}, {"m", ePropertyMatrix},      {"so", ePropertyObject},
};

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

// Whole numbers: decimal, or 0x hex up to 32 bits (packed ARGB colours are unsigned).
bool ParseLong(const std::string& text, Long& value) {
  if (text.empty()) return false;
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  // Needs a digit after the prefix: a bare "0x" goes the decimal way, stops at the x and fails.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex) {
    unsigned long long number = std::strtoull(start + 2, &end, 16);
    if (errno != 0 || *end != '\0' || end == start + 2 || number > 0xFFFFFFFFull) return false;
    value = static_cast<Long>(static_cast<ULong>(number));
    return true;
  }
  long long number = std::strtoll(start, &end, 10);
  if (errno != 0 || *end != '\0' || end == start) return false;
  // Unsigned values above the signed range are kept bit for bit.
  if (number < -2147483648LL || number > 4294967295LL) return false;
  // Going through the unsigned type keeps the low bits: with a 32-bit Long, 4294967295 is stored
  // as -1.
  value = static_cast<Long>(static_cast<ULong>(static_cast<std::uint64_t>(number)));
  return true;
}

// Splits first and counts before converting, so a wrong number of components fails without
// touching `out`; a bad word may leave it partly written. A run of separators counts as one: "1,
// 2,,3" is three words.
bool ParseFloats(const std::string& text, std::size_t count, float* out) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (IsSeparator(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before the next word.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  if (words.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    char* end = nullptr;
    out[i] = std::strtof(words[i].c_str(), &end);
    if (end == words[i].c_str() || *end != '\0') return false;
  }
  return true;
}

template <class T, std::size_t N>
bool ParseAggregate(const std::string& text, PropertyValue& value) {
  // The floats are copied over the object as raw bytes, in text order, so padding or an extra
  // member would shift components.
  static_assert(sizeof(T) == N * sizeof(float), "a value type is its floats, without padding");
  float floats[N];
  if (!ParseFloats(text, N, floats)) return false;
  T result{};
  std::memcpy(static_cast<void*>(&result), floats, sizeof floats);
  value = result;
  return true;
}

}  // namespace

PropertyType PropertyTypeOfCode(const std::string& code) {
  for (const TypeCode& entry : kTypeCodes) {
    if (code == entry.code) return entry.type;
  }
  return ePropertyNone;
}

bool ParsePropertyValue(PropertyType type, const std::string& text, PropertyValue& value) {
  switch (type) {
    case ePropertyLong: {
      Long number = 0;
      if (!ParseLong(text, number)) return false;
      value = number;
      return true;
    }
    case ePropertyFloat: {
      float number = 0;
      if (!ParseFloats(text, 1, &number)) return false;
      value = number;
      return true;
    }
    case ePropertyBool:
      if (text == "true" || text == "1") value = true;
      else if (text == "false" || text == "0") value = false;
      else return false;
      return true;
    case ePropertyString:
    case ePropertyObject:
      // Any text is accepted, even empty. Object and string values share the std::string
      // alternative, so only the property's type tells them apart.
      value = text;
      return true;
    case ePropertyPoint3: return ParseAggregate<Math::CPoint3f, 3>(text, value);
    case ePropertyPoint4: return ParseAggregate<Math::CPoint4f, 4>(text, value);
    case ePropertyQuat: return ParseAggregate<Math::CQuatf, 4>(text, value);
    case ePropertyTransform: return ParseAggregate<Math::CTransformf, 12>(text, value);
    case ePropertyMatrix: return ParseAggregate<Math::CMatrix4f, 16>(text, value);
    default: return false;
  }
}

}  // namespace Varnoth::Voxadel
