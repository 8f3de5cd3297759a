#pragma once
// The engine's 8-bit text is Windows-1252; these map it to and from Unicode code points.

namespace Varnoth::Platform {

// The code point of a Windows-1252 byte. The five bytes the code page leaves unassigned map to
// the control code points of the same value.
char32_t CodePageToUnicode(unsigned char byte);

// The Windows-1252 byte for a code point; false when the code page has none.
bool UnicodeToCodePage(char32_t codePoint, unsigned char& byte);

}  // namespace Varnoth::Platform
