#include <gtest/gtest.h>

#include "RichText.h"

using namespace Varnoth::Platform;

namespace {

constexpr ToolColor kBlack{0, 0, 0};
constexpr ToolColor kGrey{200, 200, 200};
constexpr ToolColor kRed{255, 0, 0};

// The console's indentation fragment at `levels` levels.
std::string Indentation(int levels) {
  std::string fragment = "{\\rtf{\\colortbl ;\\red200\\green200\\blue200;}{\\cf1";
  for (int i = 0; i < levels; ++i) fragment += "\\u9474?  ";
  return fragment + "}}";
}

}  // namespace

TEST(RichText, TheIndentationFragmentGivesGreyBarsInTheCallersWeight) {
  RichTextContent content = ParseRichText(Indentation(2).c_str(), kBlack, true);
  ASSERT_EQ(content.runs, (std::vector<ToolTextRun>{{"?  ?  ", kGrey, true}}));
  // The bar is no character of the code page: the text holds "?" and the desktop shows the bar.
  EXPECT_EQ(content.wideChars, (std::vector<WideChar>{{0, U'\u2502'}, {3, U'\u2502'}}));
}

TEST(RichText, FragmentsGiveTextAndColours) {
  struct Case {
    const char* fragment;
    std::vector<ToolTextRun> runs;
  };
  const Case cases[] = {
      {"plain text", {{"plain text", kRed, false}}},
      {"", {}},
      // The first table entry is empty: \cf0 is the caller's colour, as is an index past the table.
      {"{\\colortbl ;\\red200\\green200\\blue200;}{\\cf0 a}{\\cf1 b}{\\cf7 c}",
       {{"a", kRed, false}, {"b", kGrey, false}, {"c", kRed, false}}},
      {"{\\colortbl\\red0\\green0\\blue255;}\\cf0 x", {{"x", {0, 0, 255}, false}}},
      // A colour ends with its group.
      {"{\\colortbl ;\\red200\\green200\\blue200;}{\\cf1 in}out", {{"in", kGrey, false}, {"out", kRed, false}}},
      // Escapes, hex bytes and code points of the code page.
      {"\\{\\}\\\\ \\'e9\\u233?\\u8364?", {{"{}\\ \xE9\xE9\x80", kRed, false}}},
      // A control word's delimiting space is not text; unknown words and their parameters are skipped.
      {"\\b\\fs20 bold? no\\par\\i0 !", {{"bold? no!", kRed, false}}},
      // Destinations that carry no text.
      {"{\\fonttbl{\\f0 Tahoma;}}{\\*\\generator Writer;}shown", {{"shown", kRed, false}}},
      // Raw line breaks are only layout of the fragment.
      {"a\r\nb", {{"ab", kRed, false}}},
      // "\ucN" sets how many fallback characters follow "\uN".
      {"{\\uc2\\u233xy}z", {{"\xE9z", kRed, false}}},
      // Malformed input ends cleanly.
      {"}}{text\\", {{"text", kRed, false}}},
      {"\\'4", {}},
      {"\\red999999999999999999999 \\cf99999999999999999 x", {{"x", kRed, false}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRichText(c.fragment, kRed, false).runs, c.runs) << c.fragment;
  }
}

TEST(RichText, NegativeCodePointsCountAsSixteenBitNumbers) {
  RichTextContent content = ParseRichText("\\u-4?", kBlack, false);  // 65532, U+FFFC
  EXPECT_EQ(content.runs, (std::vector<ToolTextRun>{{"?", kBlack, false}}));
  EXPECT_EQ(content.wideChars, (std::vector<WideChar>{{0, U'\uFFFC'}}));
}
