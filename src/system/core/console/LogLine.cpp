/*
 * Builds the pieces of a log line that CControlCenter::Log appends in turn: indentation, source
 * prefix and message, with the colour of the message type. Each formatter writes into a fixed
 * array owned by its caller, keeps to its size and leaves it terminated.
 */
#include "console/LogLine.h"

#include <cstdio>
#include <cstring>

namespace Varnoth::Core {

namespace {

constexpr char kIndentationStart[] = "{\\rtf{\\colortbl ;\\red200\\green200\\blue200;}{\\cf1";
constexpr char kIndentationLevel[] = "\\u9474?  ";  // a vertical bar and two blanks
constexpr char kIndentationEnd[] = "}}";

}  // namespace

Platform::ToolColor ColorOfType(Long type) {
  switch (type) {
    case 0:
    case 500:
      return {0, 0, 255};
    case 2:
    case 502:
      return {0, 160, 0};
    case 3:
    case 503:
      return {255, 0, 0};
    case 1001:
      return {102, 102, 111};
    case 1002:
    case 1003:
      return {153, 153, 159};
    default:
      return {0, 0, 0};
  }
}

void FormatMessageText(char (&text)[kLogTextSize], const char* format, va_list args) {
  int length = std::vsnprintf(text, kMaxMessageLength + 1, format, args);
  // vsnprintf returns the uncut length, so 3000 is held to 1022; the newline then lands at 1022
  // and the terminator at 1023, the last element. A negative result gives an empty line.
  std::size_t end = length < 0 ? 0 : (length > kMaxMessageLength ? kMaxMessageLength : static_cast<std::size_t>(length));
  text[end] = '\n';
  text[end + 1] = '\0';
}

void FormatSourceText(char (&text)[kLogTextSize], const char* source) {
  if (source == nullptr || source[0] == '\0') {
    text[0] = '\0';
    return;
  }
  std::snprintf(text, kLogTextSize, "[%s] ", source);
}

void FormatIndentation(char (&fragment)[kIndentationSize], Long depth) {
  fragment[0] = '\0';
  if (depth <= 0) return;
  constexpr std::size_t kFixed = sizeof kIndentationStart - 1 + sizeof kIndentationEnd - 1;
  constexpr std::size_t kLevel = sizeof kIndentationLevel - 1;
  // The fixed parts take 50 characters and a level 9, so (255 - 50) / 9 allows 22 bars and the
  // closing braces always fit.
  constexpr Long kMaxLevels = static_cast<Long>((kIndentationSize - 1 - kFixed) / kLevel);
  std::strcpy(fragment, kIndentationStart);
  for (Long level = 0; level < depth && level < kMaxLevels; ++level) std::strcat(fragment, kIndentationLevel);
  std::strcat(fragment, kIndentationEnd);
}

}  // namespace Varnoth::Core
