#pragma once
// Text crosses between the engine (Windows-1252) and the desktop (UTF-8) only here.
#include <string>

namespace Varnoth::Platform::Detail {

std::string ToUtf8(const std::string& codePageText);
std::string Utf8FromUnicode(const std::u32string& text);
// Characters the code page lacks become '?'; a malformed sequence becomes one '?'.
std::string FromUtf8(const std::string& utf8);

}  // namespace Varnoth::Platform::Detail
