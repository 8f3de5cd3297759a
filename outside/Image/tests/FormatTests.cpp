// Every format the library reads gives the pixels it was written with, told by its content
// whatever the file's name says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Image/ImageFactory.h"
#include "ImageFiles.h"

using namespace Varnoth::Image;
using namespace Varnoth::Image::Testing;

namespace {

// 4 by 2 blocks of 8 pixels: one block of each colour, B, G, R, A.
const std::vector<std::uint32_t> kColours = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF,
                                             0x000000FF, 0x20C0E0FF, 0xC08040FF, 0x808080FF};
constexpr int kBlock = 8;

// Each block's colour at its centre and its corners, within `tolerance` for each channel.
void ExpectBlocks(const CImage& image, int tolerance) {
  ASSERT_EQ(image.GetWidth(), 4 * kBlock);
  ASSERT_EQ(image.GetHeight(), 2 * kBlock);
  for (int block = 0; block < 8; ++block) {
    std::uint32_t colour = kColours[block];
    int left = block % 4 * kBlock, top = block / 4 * kBlock;
    for (auto [x, y] : {std::pair{left + 4, top + 4}, {left, top}, {left + kBlock - 1, top + kBlock - 1}}) {
      std::uint8_t r = 0, g = 0, b = 0, a = 0;
      ASSERT_TRUE(image.GetPixel(x, y, r, g, b, a));
      int expected[] = {static_cast<int>(colour >> 8 & 0xFF), static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 24), 255};
      int got[] = {r, g, b, a};
      for (int channel = 0; channel < 4; ++channel)
        EXPECT_LE(std::abs(got[channel] - expected[channel]), tolerance) << "block " << block << " at " << x << ", " << y << " channel " << channel;
    }
  }
}

}  // namespace

TEST(FormatTest, EachFormatGivesItsPixelsWhateverTheFileIsCalled) {
  CPixels pixels = BlockPixels(4, 2, kBlock, kColours);
  struct Case {
    const char* what;
    std::string file;
    int tolerance;
  };
  const Case cases[] = {
      {"TGA, raw, 24 bits", TgaFile(pixels, {24, false, false, false}), 0},
      {"TGA, run-length, 32 bits, top row first", TgaFile(pixels, {32, true, true, false}), 0},
      {"PNG", PngFile(pixels), 0},
      {"JPEG", JpegFile(pixels), 6},
      {"BMP", BmpFile(pixels), 0},
      {"BMP, 24 bits, top row first", TopDownBmpFile(pixels, 24), 0},
      {"BMP, 32 bits, top row first", TopDownBmpFile(pixels, 32), 0},
      {"GIF", GifFile(pixels), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"Dat/picture.tga", "Dat/picture.dds", "Dat/picture"}) {
      CImage image;
      std::string reason;
      ASSERT_EQ(CImageFactory::DecodeImage(name, c.file, image, &reason), CImageFactory::kLoaded) << reason;
      ExpectBlocks(image, c.tolerance);
    }
  }
}

TEST(FormatTest, AGifGivesItsFirstFrame) {
  CPixels first = BlockPixels(4, 2, kBlock, kColours);
  std::string gif = GifFile(first);
  std::string second = GifFile(BlockPixels(4, 2, kBlock, {0x123456FF}));
  // The second file's frame, with its table in the frame, after the first file's frame.
  std::string frame = second.substr(13 + 256 * 3);
  frame.pop_back();  // its trailer
  frame[9] = static_cast<char>(0x87);  // a table of its own, 256 entries
  frame.insert(10, second.substr(13, 256 * 3));
  gif.insert(gif.size() - 1, frame);
  CImage image;
  std::string reason;
  ASSERT_EQ(CImageFactory::DecodeImage("Dat/Two.gif", gif, image, &reason), CImageFactory::kLoaded) << reason;
  ExpectBlocks(image, 0);
}
