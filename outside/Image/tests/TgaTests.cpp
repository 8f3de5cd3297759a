// The TGA reader: every stored kind gives the same pixels; a file it cannot take is refused with
// a reason instead of being read past its end.
#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "TgaReader.h"

using namespace Varnoth::Image::Testing;
using Varnoth::Image::CImage;
using Varnoth::Image::ReadTga;

namespace {

// 5 by 3 pixels: runs and single pixels, every row different, a half-transparent corner.
std::vector<std::uint8_t> Pixels(bool grey) {
  std::vector<std::uint8_t> bgra;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // Columns 0 to 2 share one value per row, which gives run-length coding a run of three;
      // columns 3 and 4 get 190 + y and 240 + y, at most 242, so nothing overflows a byte.
      std::uint8_t b = static_cast<std::uint8_t>(x < 3 ? 10 * y : 40 + 50 * x + y);
      std::uint8_t g = grey ? b : static_cast<std::uint8_t>(100 + y);
      std::uint8_t r = grey ? b : static_cast<std::uint8_t>(x == 4 ? 200 : 7);
      // Only the top right pixel is not opaque, so lost alpha or a flipped image shows up there.
      std::uint8_t a = x == 4 && y == 0 ? 128 : 255;
      bgra.insert(bgra.end(), {b, g, r, a});
    }
  return bgra;
}

}  // namespace

TEST(TgaTest, EveryKindOfStorageGivesTheSamePixels) {
  for (int bits : {8, 24, 32})
    for (bool rle : {false, true})
      for (bool topFirst : {false, true})
        for (bool mapped : {false, true}) {
          // Leaves 20 of the 24 combinations.
          if (mapped && bits == 8) continue;
          TgaOptions options{bits, rle, topFirst, mapped};
          SCOPED_TRACE(testing::Message() << bits << " bits, rle " << rle << ", top first " << topFirst << ", mapped " << mapped);
          std::vector<std::uint8_t> expected = Pixels(bits == 8);
          if (bits != 32 || mapped)  // the map's entries are 24-bit
            for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
          CImage image;
          std::string why;
          ASSERT_TRUE(ReadTga(MakeTga(5, 3, Pixels(bits == 8), options), image, why)) << why;
          EXPECT_EQ(image.GetWidth(), 5);
          EXPECT_EQ(image.GetHeight(), 3);
          EXPECT_EQ(image.GetBGRA(), expected);
        }
}

TEST(TgaTest, RightToLeftRowsAreTurnedAround) {
  std::string file = MakeTga(5, 3, Pixels(false), {32, false, true, false});
  // Byte 17 of a TGA header is the image descriptor, and bit 0x10 says that rows run right to
  // left. OR keeps the other flags, and the stored pixels stay put, so only the reader's
  // interpretation changes.
  file[17] = static_cast<char>(file[17] | 0x10);
  CImage image;
  std::string why;
  ASSERT_TRUE(ReadTga(file, image, why)) << why;
  std::vector<std::uint8_t> pixels = Pixels(false);
  // Compares red: 200 at x = 4 but 7 at x = 0, so a reader that ignores the bit fails here.
  EXPECT_EQ(image.GetBGRA()[2], pixels[4 * 4 + 2]);  // the stored row's last pixel comes first
}

TEST(TgaTest, FilesItCannotTakeAreRefusedWithAReason) {
  std::string good = MakeTga(5, 3, Pixels(false), {32, true, false, false});
  std::string mapped = MakeTga(5, 3, Pixels(false), {24, false, false, true});
  // Takes the file by value, so `good` and `mapped` stay intact for the other cases.
  auto changed = [](std::string file, std::size_t at, char value) {
    file[at] = value;
    return file;
  };
  struct Case {
    const char* what;
    std::string file;
    const char* reason;
  };
  // The header is 18 bytes, so 17 is one short. In the run case, 0xFF announces a run of 0x7F + 1
  // = 128 pixels where the image holds 15; the explicit length 5 fixes how many bytes are
  // appended. The changed bytes are header fields: 2 is the image type, 12 and 13 the width, 16
  // the bits per pixel. `mapped` is not run-length coded, so its last byte can be overwritten as a
  // pixel's index.
  const Case cases[] = {
      {"no header", good.substr(0, 17), "cut short in its header"},
      {"cut in the pixels", good.substr(0, good.size() - 3), "cut short in its pixels"},
      {"a run past the end", good.substr(0, 18) + std::string("\xFF\x01\x02\x03\x04", 5), "run goes past the end"},
      {"unknown type", changed(good, 2, 4), "not a TGA image of a known type"},
      {"16-bit pixels", changed(good, 16, 16), "24 or 32 bits only"},
      {"no pixels", changed(changed(good, 12, 0), 13, 0), "without pixels"},
      {"an index outside the map", changed(mapped, mapped.size() - 1, 99), "outside the colour map"},
      {"a map cut short", mapped.substr(0, 20), "cut short in its header"},
  };
  for (const Case& c : cases) {
    CImage image;
    std::string why;
    EXPECT_FALSE(ReadTga(c.file, image, why)) << c.what;
    // Checking part of the message proves that the intended check refused the file, not another
    // one that happened to fail first.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}
