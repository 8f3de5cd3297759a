/*
 * Converts text between single code page bytes and UTF-8, with Unicode code points as the step
 * between. Going out, each byte or code point is looked up if need be and encoded by AppendUtf8.
 * Coming in, FromUtf8 lets DecodeUtf8 move an index through the text; that index advances on
 * failure too, so the loop ends on any input.
 */
#include "TextConversion.h"

#include "Platform/CodePage.h"

namespace Varnoth::Platform::Detail {

namespace {

// The lead byte's high bits tell the length and each later byte carries six bits. U+20AC takes
// three bytes: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, giving E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Passes over a malformed sequence: its first byte and the continuation bytes after it.
bool SkipMalformed(const std::string& text, std::size_t& index) {
  // The first byte is passed over whatever it is, which guarantees progress. A run of stray
  // continuation bytes goes as one sequence.
  ++index;
  while (index < text.size() && IsContinuation(static_cast<unsigned char>(text[index]))) ++index;
  return false;
}

// Decodes the sequence at `text[index]` and moves past it; false for a malformed one.
bool DecodeUtf8(const std::string& text, std::size_t& index, char32_t& decoded) {
  const auto lead = static_cast<unsigned char>(text[index]);
  int length = 0;
  char32_t value = 0;
  // The least value that needs this length; anything below it was encoded with too many bytes.
  char32_t smallest = 0;
  if (lead < 0x80) {
    decoded = lead;
    ++index;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return SkipMalformed(text, index);
  }
  // A sequence cut off by the end of the text is caught before its missing bytes would be read.
  if (index + static_cast<std::size_t>(length) > text.size()) return SkipMalformed(text, index);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[index + static_cast<std::size_t>(i)]);
    if (!IsContinuation(next)) return SkipMalformed(text, index);
    // For E2 82 AC the value goes from 2 to 0x82 and then to 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  index += static_cast<std::size_t>(length);
  decoded = value;
  // Refuses overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past the
  // Unicode range. The index has already passed the whole sequence, so it yields a single '?'.
  return value >= smallest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

}  // namespace

std::string ToUtf8(const std::string& codePageText) {
  std::string utf8;
  // Read as unsigned, so bytes from 0x80 up do not turn negative where char is signed.
  for (unsigned char byte : codePageText) AppendUtf8(utf8, CodePageToUnicode(byte));
  return utf8;
}

std::string Utf8FromUnicode(const std::u32string& text) {
  std::string utf8;
  for (char32_t c : text) AppendUtf8(utf8, c);
  return utf8;
}

std::string FromUtf8(const std::string& utf8) {
  std::string result;
  std::size_t index = 0;
  while (index < utf8.size()) {
    char32_t c = 0;
    unsigned char byte = '?';
    // A malformed sequence skips the code page lookup, as there is no character to look up.
    if (!DecodeUtf8(utf8, index, c) || !UnicodeToCodePage(c, byte)) byte = '?';
    result += static_cast<char>(byte);
  }
  return result;
}

}  // namespace Varnoth::Platform::Detail
