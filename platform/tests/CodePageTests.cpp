/*
 * Checks the code page's conversion in both directions: chosen pairs first, then a round trip of
 * all 256 bytes, and last code points that must be refused.
 */
#include <gtest/gtest.h>

#include "Platform/CodePage.h"

using namespace Varnoth;

TEST(CodePage, BytesMapToCodePointsAndBack) {
  struct Case {
    unsigned char byte;
    char32_t codePoint;
  };
  // 0x80, 0x99 and 0x9F map away from their own number, while 0x81 and 0x8D keep it.
  const Case cases[] = {{'A', U'A'},         {0x00, 0x00},     {0x80, U'\u20AC'}, {0x81, 0x81},
                        {0x8D, 0x8D},        {0x9F, U'\u0178'}, {0xA0, 0xA0},      {0xE9, U'\u00E9'},
                        {0x99, U'\u2122'},   {0xFF, 0xFF}};
  for (const Case& c : cases) {
    EXPECT_EQ(Platform::CodePageToUnicode(c.byte), c.codePoint) << int{c.byte};
    unsigned char back = 0;
    EXPECT_TRUE(Platform::UnicodeToCodePage(c.codePoint, back)) << int{c.byte};
    EXPECT_EQ(back, c.byte);
  }
  for (int byte = 0; byte < 256; ++byte) {
    unsigned char back = 0;
    ASSERT_TRUE(Platform::UnicodeToCodePage(Platform::CodePageToUnicode(static_cast<unsigned char>(byte)), back));
    EXPECT_EQ(back, byte);
  }
}

TEST(CodePage, CodePointsOutsideTheCodePageHaveNoByte) {
  unsigned char back = 0;
  // U+0100 lies just past the byte range: a conversion that merely cut it to 8 bits would wrongly
  // give 0x00.
  for (char32_t codePoint : {U'\u4E2D', U'\u0100', U'\U0001F600', char32_t{0x80 + 0x20AC}}) {
    EXPECT_FALSE(Platform::UnicodeToCodePage(codePoint, back)) << static_cast<unsigned>(codePoint);
  }
}
