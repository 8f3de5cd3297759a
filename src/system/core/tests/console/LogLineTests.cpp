/*
 * Checks how the parts of a console log line are formatted: the message text, the source prefix,
 * the indentation bars and the colour that belongs to a message type. The formatting functions
 * write into buffers of fixed size, so small helpers supply a buffer of the matching size and hand
 * the result back as a string.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "console/LogLine.h"

using namespace Varnoth::Core;
using Varnoth::Platform::ToolColor;

namespace {

std::string Formatted(const char* format, ...) {
  char text[kLogTextSize];
  va_list args;
  va_start(args, format);
  FormatMessageText(text, format, args);
  va_end(args);
  return text;
}

std::string Indentation(Varnoth::Long depth) {
  char fragment[kIndentationSize];
  FormatIndentation(fragment, depth);
  return fragment;
}

std::size_t Bars(const std::string& fragment) {
  std::size_t count = 0;
  // The search resumes one character past each match, so neighbouring bars are counted one by one.
  for (std::size_t at = fragment.find("\\u9474?  "); at != std::string::npos; at = fragment.find("\\u9474?  ", at + 1)) ++count;
  return count;
}

}  // namespace

TEST(ConsoleLogLine, TextsAreCutTo1022CharactersAndEndInANewline) {
  EXPECT_EQ(Formatted("%s = %d", "iValue", 5), "iValue = 5\n");
  // 5000 characters are cut to 1022, and the newline is still added after the cut.
  EXPECT_EQ(Formatted("%s", std::string(5000, 'x').c_str()), std::string(1022, 'x') + "\n");
  EXPECT_EQ(Formatted("%s", ""), "\n");
}

TEST(ConsoleLogLine, TheSourceIsAPrefixInBrackets) {
  char text[kLogTextSize];
  FormatSourceText(text, "X");
  EXPECT_STREQ(text, "[X] ");
  FormatSourceText(text, "");
  EXPECT_STREQ(text, "");
}

TEST(ConsoleLogLine, IndentationDrawsOneGreyBarPerLevelUpTo22) {
  EXPECT_EQ(Indentation(0), "");
  EXPECT_EQ(Indentation(2), "{\\rtf{\\colortbl ;\\red200\\green200\\blue200;}{\\cf1\\u9474?  \\u9474?  }}");
  EXPECT_EQ(Bars(Indentation(22)), 22u);
  EXPECT_EQ(Bars(Indentation(30)), 22u);
  EXPECT_LE(Indentation(30).size(), 255u);
}

TEST(ConsoleLogLine, EachTypeHasItsColour) {
  // Types 500 to 503 repeat the colours of 0 to 3. A type outside the known ones, here 7, falls
  // back to black.
  struct Case {
    Varnoth::Long type;
    ToolColor color;
  } cases[] = {{0, {0, 0, 255}},       {1, {0, 0, 0}},         {2, {0, 160, 0}},       {3, {255, 0, 0}},
               {500, {0, 0, 255}},     {501, {0, 0, 0}},       {502, {0, 160, 0}},     {503, {255, 0, 0}},
               {1000, {0, 0, 0}},      {1001, {102, 102, 111}}, {1002, {153, 153, 159}}, {1003, {153, 153, 159}},
               {7, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(ColorOfType(c.type), c.color) << c.type;
}
