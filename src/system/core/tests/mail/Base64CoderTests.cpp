/*
 * Checks the base64 coder in both directions against fixed texts, then by round trips over many
 * lengths, and last the way its buffers grow. Encoded and Decoded use a fresh coder for each call,
 * so no case sees the buffer of another; the tests of null input and of buffers keep one coder on
 * purpose, because what stays in it is the point.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mail/Base64Coder.h"
#include "support/ErrorText.h"

using Varnoth::Byte;
using Varnoth::ULong;
using Varnoth::Core::Base64Coder;

namespace {

std::string Encoded(const std::string& bytes) {
  Base64Coder coder;
  coder.Encode(reinterpret_cast<const Byte*>(bytes.data()), static_cast<ULong>(bytes.size()));
  // The terminator lies just past the reported length, so the text can also be used as a C string.
  EXPECT_EQ(coder.GetText()[coder.GetTextLength()], '\0');
  return std::string(coder.GetText(), coder.GetTextLength());
}

std::string Decoded(const std::string& text) {
  Base64Coder coder;
  coder.Decode(text.data(), static_cast<ULong>(text.size()));
  return std::string(reinterpret_cast<const char*>(coder.GetData()), coder.GetDataLength());
}

std::string Counting(int length) {
  std::string bytes;
  for (int i = 0; i < length; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// A last group of one byte gives two characters and two pads: "f" is 01100110, split into 011001
// (Z) and 10 filled up to 100000 (g). The 100 counting bytes make 33 full groups and one byte
// over, so 34 times 4, or 136 characters.
TEST(Base64CoderTest, EncodesEachGroupLengthWithItsPadding) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"\xFB\xFF\xBF", "+/+/"},  // the last two characters of the alphabet
      {Counting(100),
       "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9Q"
       "UVJTVFVWV1hZWltcXV5fYGFiYw=="},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded(c.bytes), c.text) << c.bytes.size() << " bytes";
}

TEST(Base64CoderTest, ATextIsEncodedWithoutItsTerminatorAndNullDoesNothing) {
  Base64Coder coder;
  coder.Encode("foo");
  EXPECT_STREQ(coder.GetText(), "Zm9v");
  // Null must leave the earlier result in place, so the text is still that of "foo".
  coder.Encode(static_cast<const char*>(nullptr));
  EXPECT_STREQ(coder.GetText(), "Zm9v");
  coder.Decode(static_cast<const char*>(nullptr));
  EXPECT_STREQ(coder.GetText(), "Zm9v");
}

// Every length, so that every kind of last group meets the decoder, and line breaks as a mail has them.
TEST(Base64CoderTest, DecodingGivesBackWhatWasEncoded) {
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(15);
  for (int length = 0; length <= 300; ++length) {
    std::string bytes;
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(random() & 0xFF);
    std::string text = Encoded(bytes);
    std::string mailLines;
    // 72 characters carry 54 bytes. The last line may be shorter, and an empty text gives no line
    // at all.
    for (std::size_t start = 0; start < text.size(); start += 72) mailLines += text.substr(start, 72) + "\r\n";
    EXPECT_EQ(Decoded(text), bytes) << length << " bytes";
    EXPECT_EQ(Decoded(mailLines), bytes) << length << " bytes in lines";
  }
}

// Without pads the spare bits are dropped: "Zg" holds 12 bits, of which 8 make the "f".
TEST(Base64CoderTest, DecodesPaddedUnpaddedAndSpacedTexts) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zg", "f"}, {"Zm8", "fo"},
      {"Z m\t9\nv\r\n", "foo"}, {"", ""}, {"Zm9vYg==\r\n", "foob"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.text), c.bytes) << c.text;
}

// A fifth character as in "Zm9vZ" brings 6 bits, too few for a byte, so it is an error and not
// ignored like the spare bits of "Zg".
TEST(Base64CoderTest, RejectsWhatIsNoBase64) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"Zm9*", "Invalid base64 character 0x2A"},
      {"\xDAm9v", "Invalid base64 character 0xDA"},  // 'Z' with the top bit set is no 'Z'
      {"Zg==Zg==", "Invalid base64 text: data after a pad character"},
      {"Zm9vZ", "Invalid base64 text: a last character alone carries no byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { Decoded(c.text); }), c.error) << c.text;
}

TEST(Base64CoderTest, BuffersGrowInWholeBlocksAndAreZeroFilled) {
  Base64Coder coder;
  coder.PrepareData(5000);
  Byte* data = coder.GetData();
  for (int i = 0; i < 8192; ++i) ASSERT_EQ(data[i], 0) << i;  // two blocks: the size rounded up past it
  coder.SetData(reinterpret_cast<const Byte*>("abc"), 3);
  EXPECT_EQ(coder.GetData(), data);  // big enough already
  EXPECT_EQ(coder.GetDataLength(), 3u);
  // The length 5 counts the space and the tab, which are dropped while copying, so 3 characters
  // remain.
  coder.SetText("a b\tc", 5);
  EXPECT_STREQ(coder.GetText(), "abc");
  EXPECT_EQ(coder.GetTextLength(), 3u);
}

}  // namespace
