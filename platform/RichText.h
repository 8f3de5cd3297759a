#pragma once
// The small rich-text subset a text view takes: groups, a colour table, colour choice and Unicode
// characters. Everything else is skipped, so that any fragment appends only text.
#include <cstddef>
#include <vector>

#include "Platform/ToolWindows.h"

namespace Varnoth::Platform {

// A character the code page lacks: the text holds its fallback byte, the desktop shows this one.
struct WideChar {
  std::size_t position = 0;
  char32_t codePoint = 0;
  bool operator==(const WideChar&) const = default;
};

struct RichTextContent {
  std::vector<ToolTextRun> runs;
  std::vector<WideChar> wideChars;  // positions counted from the start of the fragment's text
};

// `color` and `bold` style every character that no "\cfN" colours otherwise.
RichTextContent ParseRichText(const char* fragment, ToolColor color, bool bold);

}  // namespace Varnoth::Platform
