// Files that are cut short, claim more than they hold, claim too much, or are no image this
// library reads: each is a negative answer with a reason naming the file, and nothing large is
// allocated for what the header claims.
#include <gtest/gtest.h>

#include <png.h>

#include <map>

#include "AllocationProbe.h"
#include "Image/ImageFactory.h"
#include "ImageFiles.h"
#include "InMemoryFiles.h"

using namespace Varnoth::Image;
using namespace Varnoth::Image::Testing;

namespace {

// 1 MiB, which is also what 512 by 512 pixels take at 4 bytes each.
constexpr std::size_t kLargeAllocation = 1 << 20;

const std::vector<std::uint32_t> kColours = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};

// Works on its own copy, so one good file can serve several cases.
std::string Patched(std::string file, std::size_t at, std::initializer_list<unsigned> bytes) {
  for (unsigned byte : bytes) file[at++] = static_cast<char>(byte);
  return file;
}

// A PNG whose header claims `side` pixels a side, with its checksum made right, over the small
// image's data.
std::string PngClaiming(const std::string& png, unsigned side) {
  // Width and height are big-endian at offsets 16 and 20 of a PNG file: 2048 becomes 00 00 08 00
  // in both.
  std::string file = Patched(png, 16, {side >> 24, side >> 16 & 0xFF, side >> 8 & 0xFF, side & 0xFF, side >> 24, side >> 16 & 0xFF,
                                       side >> 8 & 0xFF, side & 0xFF});
  // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12, and is stored
  // right after them at 29. Left stale, it could get the file refused for its checksum and not for
  // its size.
  std::uint32_t crc = Crc32(file.substr(12, 17));
  return Patched(file, 29, {crc >> 24, crc >> 16 & 0xFF, crc >> 8 & 0xFF, crc & 0xFF});
}

// A JPEG whose frame header claims `side` pixels a side.
std::string JpegClaiming(const std::string& jpeg, unsigned side) {
  std::size_t frame = jpeg.find("\xFF\xC0", 2);
  // The marker, the segment length and the precision take 5 bytes; height and width follow, high
  // byte first.
  return Patched(jpeg, frame + 5, {side >> 8, side & 0xFF, side >> 8, side & 0xFF});
}

// 1 by 16385 and 16385 by 1 pixels of one colour.
CPixels Line(int width, int height) { return BlockPixels(width, height, 1, {0x336699FF}); }

class BadFileTest : public InMemoryFilesTest {};

}  // namespace

TEST_F(BadFileTest, EachIsRefusedWithItsReasonWithoutALargeAllocation) {
  // 2 by 2 blocks of 8 pixels, so 16 by 16: far too little data for the sizes claimed below.
  CPixels small = BlockPixels(2, 2, 8, kColours);
  std::string tga = TgaFile(small, {32, false, false, false});
  std::string png = PngFile(small);
  std::string jpeg = JpegFile(small);
  std::string bmp = BmpFile(small);
  std::string gif = GifFile(small);
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  // The patched values aim at one check each. Claims.jpg at 4096 a side would need 32768 bytes at
  // 512 pixels a byte, and Claims.gif at 16000 a side 62500 bytes at 4096. Huffman.jpg sets the
  // last two of the 16 code counts to 255, so their sum passes 256. Sides.tga keeps just its
  // 18-byte header, so its reason shows that the sides are checked before the data. Lines of 16385
  // pixels are one over the limit.
  const Case cases[] = {
      {"Cut.tga", CutShort(tga), "a TGA image cut short in its pixels"},
      {"Cut.png", CutShort(png), "a PNG image cut short"},
      {"Cut.jpg", CutShort(jpeg), "a JPEG image cut short"},
      {"Cut.bmp", CutShort(bmp), "a BMP image cut short in its pixels"},
      {"Cut.gif", CutShort(gif), "a GIF image cut short before its first frame"},
      {"CutInFrame.gif", gif.substr(0, gif.size() - 10), "a GIF image cut short in its first frame"},
      {"CutInScan.jpg", jpeg.substr(0, jpeg.size() - 10), "a JPEG image cut short"},
      {"Claims.tga", Patched(tga, 12, {0, 8, 0, 8}), "a TGA image cut short in its pixels"},
      {"Claims.png", PngClaiming(png, 2048), "a PNG image too short for the pixels it claims"},
      {"Claims.jpg", JpegClaiming(jpeg, 4096), "a JPEG image too short for the pixels it claims"},
      {"Claims.bmp", Patched(bmp, 22, {0, 4}), "a BMP image cut short in its pixels"},
      {"Claims.gif", Patched(gif, 6, {0x80, 0x3E, 0x80, 0x3E}), "a GIF image too short for the pixels it claims"},
      {"Huffman.jpg", Patched(jpeg, jpeg.find("\xFF\xC4") + 19, {0xFF, 0xFF}), "a JPEG image with a damaged Huffman table"},
      {"Sides.tga", Patched(tga, 12, {0xFF, 0xFF, 0xFF, 0xFF}).substr(0, 18), "65535 by 65535 pixels: more than 16384 a side"},
      {"Wide.tga", TgaFile(Line(16385, 1), {24, true, true, false}), "16385 by 1 pixels: more than 16384 a side"},
      {"Tall.png", PngFile(Line(1, 16385)), "Image height exceeds user limit in IHDR"},
      {"Wide.jpg", JpegFile(Line(16385, 1)), "16385 by 1 pixels: more than 16384 a side"},
      {"Tall.bmp", BmpFile(Line(1, 16385)), "1 by 16385 pixels: more than 16384 a side"},
      {"Wide.gif", GifFile(Line(16385, 1)), "16385 by 1 pixels: more than 16384 a side"},
      {"Huge.jpg", JpegClaiming(jpeg, 65535), "65535 by 65535 pixels: more than 16384 a side"},
      {"Header.dds", DdsHeader(64, 64), "no reader for DDS images"},
      {"Notes.txt", "Not a picture at all, only some words.", "not a TGA image of a known type"},
      {"Empty.png", "", "an empty file"},
  };
  for (const Case& c : cases) {
    files[c.name] = c.file;
    CImage image;
    std::string reason;
    // Reset after the file is stored, so that the copy made for the test does not count.
    ResetLargestAllocation();
    EXPECT_EQ(CImageFactory::LoadImage(c.name, image, true, &reason), CImageFactory::kUnreadable) << c.name;
    EXPECT_LT(LargestAllocation(), kLargeAllocation) << c.name;
    // A search backwards from position 0 can match only there, so this tests that the reason
    // starts with the file's name.
    EXPECT_EQ(reason.rfind(std::string(c.name) + ": ", 0), 0u) << reason;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    // The image passed in must still be empty after a refusal.
    EXPECT_EQ(image.GetWidth(), 0) << c.name;
  }
  std::string reason;
  CImage image;
  // A name that was not put in `files` has its own result, apart from that of a file that cannot
  // be read.
  EXPECT_EQ(CImageFactory::LoadImage("Missing.png", image, true, &reason), CImageFactory::kNoSuchFile);
  EXPECT_EQ(reason, "Missing.png: no such file");
}

// The probe sees the decoders' blocks: the refusals above are no blind spot of it.
TEST_F(BadFileTest, TheProbeSeesTheBlocksOfAnImageThatLoads) {
  CPixels large = BlockPixels(64, 64, 8, kColours);  // 512 by 512
  const std::pair<const char*, std::string> loaded[] = {
      {"Large.tga", TgaFile(large)}, {"Large.png", PngFile(large)}, {"Large.jpg", JpegFile(large)},
      {"Large.bmp", BmpFile(large)}, {"Large.gif", GifFile(large)}};
  for (const auto& [name, file] : loaded) {
    files[name] = file;
    CImage image;
    ResetLargestAllocation();
    // Stops the test here, as the size of the largest block says nothing about an image that did
    // not load.
    ASSERT_EQ(CImageFactory::LoadImage(name, image, true), CImageFactory::kLoaded) << name;
    // The finished pixels alone take 1048576 bytes, exactly kLargeAllocation, so an image of this
    // size would fail the limit in the test above.
    EXPECT_GE(LargestAllocation(), std::size_t{512} * 512 * 4) << name;
  }
}
