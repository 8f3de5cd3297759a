/*
 * Turns single values into the texts an XML chunk holds for them, and back. WriteValueText and
 * ReadValueText are the two entries: each looks the type up in the integer table, then in the
 * float table, and switches over what remains. The helpers below them come mostly in pairs that
 * must agree on one text form, and none keeps state between calls. Numbers pass through zeroed
 * locals by way of LoadBytes and StoreBytes, so the caller's byte count may differ from the
 * value's own size.
 */
#include "serialization/ChunkXMLValues.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Core {

using namespace SerializeHelper;

namespace {


struct IntegerLayout {
  SerializeType type;
  ULong size;
  // Unsigned 32-bit values are written as their signed pattern, which reads back the same.
  bool printedSigned;
};

// TUInt32 is the one unsigned type printed signed: 4294967295 is written as "-1", and reading "-1"
// stores the same four bytes again.
constexpr IntegerLayout kIntegerLayouts[] = {{TInt8, 1, true},    {TUInt8, 1, false}, {TInt16, 2, true},
                                             {TUInt16, 2, false}, {TInt32, 4, true},  {TUInt32, 4, true},
                                             {TInt64, 8, true},   {TUInt64, 8, false}};

// Floats of the Math types: how many, how many per comma-separated group, and whether each one is
// right-aligned in 12 characters.
struct FloatLayout {
  SerializeType type;
  // At most 16, the length of the local arrays in FloatsText and ReadFloats.
  int count;
  // A comma goes before each index that is a multiple of this: 16 floats in groups of 4 get three
  // commas, before indexes 4, 8 and 12. Where group equals count there is none.
  int group;
  bool aligned;
};

constexpr FloatLayout kFloatLayouts[] = {
    {TCPoint2f, 2, 2, true}, {TCPoint3f, 3, 3, true},    {TCPoint4f, 4, 4, true},     {TCQuatf, 4, 4, true},
    {TCColorf, 4, 4, true},  {TCMatrix4f, 16, 4, false}, {TCTransformf, 12, 3, false}};

// Null means the type is not in this table, which is how the two entry functions move on to the
// next table and then to their switch.
template <class Layout, std::size_t N>
const Layout* FindLayout(const Layout (&layouts)[N], SerializeType type) {
  for (const Layout& layout : layouts) {
    if (layout.type == type) return &layout;
  }
  return nullptr;
}

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* format, ...) {
  // The largest double has 309 digits before the point; with sign, point, 15 decimals and
  // terminator it takes 327 bytes.
  char text[512];  // room for the widest double in "%.15f"
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Values are held as the machine holds them (little-endian); a short block gives its low bytes.
void LoadBytes(void* value, ULong size, const void* data, ULong count) {
  // The smaller size bounds the copy on both sides. Bytes of the value past count keep what was
  // there, so callers clear the value first.
  std::memcpy(value, data, std::min(size, count));
}
void StoreBytes(void* data, ULong count, const void* value, ULong size) {
  std::memcpy(data, value, std::min(size, count));
}

std::string IntegerText(const IntegerLayout& layout, const void* data, ULong count) {
  UInt64 bits = 0;
  LoadBytes(&bits, layout.size, data, count);
  if (!layout.printedSigned) return Printed("%llu", static_cast<unsigned long long>(bits));
  // Shifting up and back down copies the sign bit into the unused high bits. A TInt8 byte of 0xFF
  // is shifted by 56 and turns from 255 into -1; eight-byte values shift by 0.
  const ULong unusedBits = 64 - 8 * layout.size;
  const Int64 value = static_cast<Int64>(bits << unusedBits) >> unusedBits;
  return Printed("%lld", static_cast<long long>(value));
}

// The text is parsed at full width and StoreBytes keeps the low layout.size bytes, so "300" read
// as TUInt8 stores 44. A text that does not start with a number gives 0.
void ReadInteger(const IntegerLayout& layout, const char* text, void* data, ULong count) {
  UInt64 bits = 0;
  if (layout.size < 8) {
    bits = static_cast<UInt64>(static_cast<Int64>(static_cast<Long>(std::strtol(text, nullptr, 10))));
  } else if (layout.printedSigned) {
    bits = static_cast<UInt64>(std::strtoll(text, nullptr, 10));
  } else {
    // Needs the unsigned parser: strtoll would clamp values above 9223372036854775807.
    bits = std::strtoull(text, nullptr, 10);
  }
  StoreBytes(data, count, &bits, layout.size);
}

std::string FloatsText(const FloatLayout& layout, const void* data, ULong count) {
  float values[16] = {};
  LoadBytes(values, sizeof(float) * layout.count, data, count);
  std::string text;
  for (int i = 0; i < layout.count; ++i) {
    if (i > 0) text += (i % layout.group == 0) ? ", " : " ";
    // Aligned values are padded to 12 characters, so 1.5 becomes three blanks and "1.5000000".
    text += layout.aligned ? Printed("%12.7f", values[i]) : Printed("%.7f", values[i]);
  }
  return text;
}

// As sscanf reads "%f %f, %f ...": a blank skips any white space, a comma must be there, and the
// first number that does not read stops the scan, leaving the rest unchanged.
void ReadFloats(const FloatLayout& layout, const char* text, void* data, ULong count) {
  float values[16] = {};
  // The present values are loaded first because all of them are stored again at the end; those the
  // text does not reach go back unchanged.
  LoadBytes(values, sizeof(float) * layout.count, data, count);
  const char* position = text;
  for (int i = 0; i < layout.count; ++i) {
    // The comma must follow the number directly, and the increment steps over it. Blanks need no
    // step of their own, since strtof skips leading white space.
    if (i > 0 && i % layout.group == 0 && *position++ != ',') break;
    char* end = nullptr;
    const float value = std::strtof(position, &end);
    if (end == position) break;
    values[i] = value;
    position = end;
  }
  StoreBytes(data, count, values, sizeof(float) * layout.count);
}

std::string ColorBytesText(const void* data, ULong count) {
  unsigned char channels[4] = {};
  LoadBytes(channels, 4, data, count);
  return Printed("%d %d %d %d", channels[0], channels[1], channels[2], channels[3]);
}

void ReadColorBytes(const char* text, void* data, ULong count) {
  unsigned char channels[4] = {};
  LoadBytes(channels, 4, data, count);
  int read[4] = {};
  // An empty text makes sscanf return a negative count, so the loop does not run and the loaded
  // channels are stored back.
  const int fields = std::sscanf(text, "%d %d %d %d", &read[0], &read[1], &read[2], &read[3]);
  for (int i = 0; i < fields; ++i) channels[i] = static_cast<unsigned char>(read[i]);
  StoreBytes(data, count, channels, 4);
}

std::string HexText(const void* data, ULong count) {
  static const char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string text;
  text.reserve(2 * static_cast<std::size_t>(count));
  for (ULong i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// Bytes without two digits of their own are left unchanged.
void ReadHex(const char* text, void* data, ULong count) {
  auto* bytes = static_cast<unsigned char*>(data);
  const std::size_t length = std::strlen(text);
  // Both digits must be present: "1F2" has length 3, so byte 0 is read, while byte 1 would need
  // index 3.
  for (ULong i = 0; i < count && 2 * static_cast<std::size_t>(i) + 1 < length; ++i) {
    const char pair[3] = {text[2 * i], text[2 * i + 1], '\0'};
    unsigned int value = 0;
    // A pair that is not hexadecimal leaves its byte alone, and the loop goes on with the next
    // pair.
    if (std::sscanf(pair, "%02X", &value) == 1) bytes[i] = static_cast<unsigned char>(value);
  }
}

// A longer text keeps count-6 characters and "[...]", or count-1 characters in a small buffer.
void ReadBoundedText(const char* text, void* data, ULong count) {
  if (count == 0) return;
  auto* field = static_cast<char*>(data);
  const std::size_t length = std::strlen(text);
  // Strictly less, because the terminator needs a place too.
  if (length < count) {
    std::memcpy(field, text, length + 1);
  } else if (count > 15) {
    // With count 16, ten characters are kept, and the six bytes of "[...]" with its terminator
    // fill the rest.
    std::memcpy(field, text, count - 6);
    std::memcpy(field + count - 6, "[...]", 6);
  } else {
    std::memcpy(field, text, count - 1);
    field[count - 1] = '\0';
  }
}

}  // namespace

std::string WriteValueText(SerializeType type, const void* data, ULong count) {
  if (const IntegerLayout* integer = FindLayout(kIntegerLayouts, type)) return IntegerText(*integer, data, count);
  if (const FloatLayout* floats = FindLayout(kFloatLayouts, type)) return FloatsText(*floats, data, count);
  switch (type) {
    case TFloat: {
      float value = 0;
      LoadBytes(&value, sizeof value, data, count);
      return Printed("%.7f", value);
    }
    case TDouble: {
      double value = 0;
      LoadBytes(&value, sizeof value, data, count);
      return Printed("%.15f", value);
    }
    case TBool:
      // Any byte but 0 is written as "True".
      return (count > 0 && *static_cast<const unsigned char*>(data) != 0) ? "True" : "False";
    case TCColorb:
      return ColorBytesText(data, count);
    case THashString:
    case TString:
      // strnlen stops at the first zero byte or at count, so the block need not be terminated.
      return std::string(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), count));
    case TRawBytes:
      return HexText(data, count);
    default:
      Raise("Trying to serialize an unknown data format");
  }
}

void ReadValueText(SerializeType type, const char* text, void* data, ULong count) {
  if (const IntegerLayout* integer = FindLayout(kIntegerLayouts, type)) return ReadInteger(*integer, text, data, count);
  if (const FloatLayout* floats = FindLayout(kFloatLayouts, type)) return ReadFloats(*floats, text, data, count);
  switch (type) {
    case TFloat: {
      const float value = static_cast<float>(std::atof(text));
      return StoreBytes(data, count, &value, sizeof value);
    }
    case TDouble: {
      const double value = std::atof(text);
      return StoreBytes(data, count, &value, sizeof value);
    }
    case TBool: {
      // The match is exact: "true" or "1" reads as 0.
      const unsigned char value = std::strcmp(text, "True") == 0 ? 1 : 0;
      return StoreBytes(data, count, &value, 1);
    }
    case TCColorb:
      return ReadColorBytes(text, data, count);
    case THashString:
    case TString:
      return ReadBoundedText(text, data, count);
    case TRawBytes:
      return ReadHex(text, data, count);
    default:
      Raise("Trying to unserialize an unknown data format");
  }
}

}  // namespace Varnoth::Core
