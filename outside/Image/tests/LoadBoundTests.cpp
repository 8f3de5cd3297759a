// The bounds of one load: the scans a JPEG file may make the decoder run, and the memory each
// decoder holds at once, against what the host says its heap can hand out. Beyond either the file
// is refused, naming it and the reason, before anything large is allocated; ordinary files load.
#include <gtest/gtest.h>

#include <string>

#include "AllocationProbe.h"
#include "HandMadeJpeg.h"
#include "Image/ImageFactory.h"
#include "ImageFiles.h"
#include "StbReader.h"

using namespace Varnoth::Image;
using namespace Varnoth::Image::Testing;

namespace {

constexpr std::size_t kLargeAllocation = 64 << 10;

class LoadBoundTest : public ::testing::Test {
protected:
  void TearDown() override { CImageFactory::SetSpareBytes(nullptr); }

  // The answer for the file, with the reason, or the pixel at the centre.
  static int Load(const std::string& name, const std::string& file, CImage& image, std::string& reason) {
    return CImageFactory::DecodeImage(name.c_str(), file, image, &reason);
  }
};

}  // namespace

// The scans counted are every scan before the end of the image, the DC scans of each component
// included; refused files are refused before the decoder allocates its samples.
TEST_F(LoadBoundTest, AJpegFileOfMoreScansThanALoadTakesIsRefusedBeforeDecoding) {
  constexpr int kMost = static_cast<int>(kLargestJpegScanCount);
  struct Case {
    const char* name;
    HandMadeJpeg jpeg;
    bool loads;
  };
  const Case cases[] = {
      {"Baseline.jpg", {512, 512, 3, 2}, true},
      {"GreyProgressive.jpg", {512, 512, 1, 1, true, 5}, true},
      {"Progressive.jpg", {512, 512, 3, 2, true, 7}, true},
      {"Refined.jpg", {512, 512, 3, 1, true, 27, true}, true},
      {"Most.jpg", {512, 512, 3, 2, true, kMost - 3, true}, true},
      {"OneTooMany.jpg", {512, 512, 3, 2, true, kMost - 2, true}, false},
      {"Thousands.jpg", {512, 512, 1, 1, true, 3499, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = MakeJpeg(c.jpeg);
    CImage image;
    std::string reason;
    ResetLargestAllocation();
    const int answer = Load(c.name, file, image, reason);
    if (c.loads) {
      ASSERT_EQ(answer, CImageFactory::kLoaded) << reason;
      EXPECT_EQ(image.GetWidth(), 512);
      EXPECT_EQ(image.GetHeight(), 512);
      std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
      ASSERT_TRUE(image.GetPixel(300, 200, red, green, blue, alpha));
      EXPECT_EQ(std::vector<int>({red, green, blue, alpha}), std::vector<int>({128, 128, 128, 255}));
      continue;
    }
    EXPECT_EQ(answer, CImageFactory::kUnreadable);
    EXPECT_EQ(reason, std::string(c.name) + ": a JPEG image in " + std::to_string(c.jpeg.Scans()) + " scans, more than the " +
                          std::to_string(kMost) + " one load may take");
    EXPECT_LT(LargestAllocation(), kLargeAllocation);
  }
}

// Each decoder's peak is measured on a load the heap is not asked about; the same load is then
// refused with a heap that can hand out a byte less, and goes through with one a little larger
// (at most the decoders' own small state beyond the measure). Only the peak can refuse where it
// is more than the pixels twice over, as for GIF and JPEG images. TGA and PNG images are read
// straight into the image: half the heap for the pixels is the stricter bound for them.
TEST_F(LoadBoundTest, EachDecoderIsRefusedWhereTheHeapCannotHoldItAtItsPeakAndOnlyThere) {
  const CPixels pixels = BlockPixels(128, 128, 8, {0x336699FF, 0xCC8844FF, 0x11EE22FF});  // 1024 by 1024
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"Bottom up.bmp", BmpFile(pixels)},
      {"Top down.bmp", TopDownBmpFile(pixels, 32)},
      {"Frame.gif", GifFile(pixels)},
      {"Large screen.gif", LargeGifFile(1024, 1024, 1024 * 1024 / 4096 + 64)},
      {"Baseline.jpg", JpegFile(pixels)},
      {"Baseline, colour at half size.jpg", MakeJpeg({1024, 1024, 3, 2})},
      {"Baseline, grey.jpg", MakeJpeg({1024, 1024, 1})},
      {"Progressive, grey.jpg", MakeJpeg({1024, 1024, 1, 1, true, 5})},
      {"Progressive.jpg", MakeJpeg({1024, 1024, 3, 1, true, 7})},
      {"Progressive, colour at half size.jpg", MakeJpeg({1024, 1024, 3, 2, true, 7})},
      // Samples padded to units of 32 by 32: the padding, not the pixels, makes the peak.
      {"Progressive, thin.jpg", MakeJpeg({16384, 8, 1, 4, true, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage image;
    std::string reason;
    CImageFactory::SetSpareBytes(nullptr);
    ResetPeakHeld();
    if (Load(c.name, c.file, image, reason) != CImageFactory::kLoaded) {
      ADD_FAILURE() << reason;
      continue;
    }
    const std::uint64_t peak = PeakHeld();
    image = CImage();
    std::uint64_t spare = peak - 1;
    CImageFactory::SetSpareBytes([&spare] { return spare; });
    EXPECT_EQ(Load(c.name, c.file, image, reason), CImageFactory::kUnreadable) << "the decoder's peak, " << peak << " bytes, fits";
    EXPECT_EQ(reason.rfind(std::string(c.name) + ": ", 0), 0u) << reason;
    // A BMP load's peak is its pixels twice over: half the heap for the pixels may refuse it first.
    EXPECT_NE(reason.find(" more than the engine heap can "), std::string::npos) << reason;
    EXPECT_EQ(image.GetWidth(), 0);
    spare = peak + peak / 50 + (64 << 10);
    EXPECT_EQ(Load(c.name, c.file, image, reason), CImageFactory::kLoaded) << reason;
  }
}
