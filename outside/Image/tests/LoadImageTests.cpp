// LoadImage: files come only through the opener, are read by their content, and arrive as pixels
// read by meaning; a file that is not there or cannot be read is a negative answer with its reason.
#include <gtest/gtest.h>

#include <map>

#include "Image/ImageFactory.h"
#include "ImageFiles.h"
#include "InMemoryFiles.h"

using namespace Varnoth::Image;
using namespace Varnoth::Image::Testing;

namespace {

// Channels are int so that -1 can mean "no pixel here" without clashing with a real value of 0 to
// 255.
struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }

Rgba PixelAt(const CImage& image, int x, int y) {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  // A refused read becomes four -1s, so one comparison serves both for colours and for positions
  // outside the image.
  if (!image.GetPixel(x, y, r, g, b, a)) return {-1, -1, -1, -1};
  return {r, g, b, a};
}

class LoadImageTest : public InMemoryFilesTest {};

}  // namespace

TEST_F(LoadImageTest, ATgaArrivesAsItsPixelsReadByMeaning) {
  // Top row: half-transparent red, green; bottom row: blue, white.
  files["Dat/Two.tga"] = MakeTga(2, 2, {0, 0, 255, 128, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}, {32, true, false, false});
  CImage image;
  ASSERT_EQ(CImageFactory::LoadImage("Dat/Two.tga", image, true), CImageFactory::kLoaded);
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetHeight(), 2);
  // MakeTga was given B, G, R, A, so the first pixel's 0, 0, 255, 128 must come back as red 255
  // with alpha 128.
  EXPECT_EQ(PixelAt(image, 0, 0), (Rgba{255, 0, 0, 128}));
  EXPECT_EQ(PixelAt(image, 1, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(image, 0, 1), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(image, 1, 1), (Rgba{255, 255, 255, 255}));
  // One step past each edge: in a 2 by 2 image, 2 is the first column or row outside.
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}}) EXPECT_EQ(PixelAt(image, x, y), (Rgba{-1, -1, -1, -1})) << x << ", " << y;
}

TEST_F(LoadImageTest, AFileTheOpenerCannotGiveIsANegativeAnswerAndLeavesTheImage) {
  files["Dat/Kept.tga"] = MakeTga(1, 1, {1, 2, 3, 4}, {});
  CImage image;
  ASSERT_EQ(CImageFactory::LoadImage("Dat/Kept.tga", image, true), CImageFactory::kLoaded);
  struct Case {
    const char* file;
    int answer;
    const char* reason;
  };
  const Case cases[] = {
      {"Dat/Missing.tga", CImageFactory::kNoSuchFile, "Dat/Missing.tga: no such file"},
      {"Locked/Pic.tga", CImageFactory::kUnreadable, "Locked/Pic.tga: Can't read Locked/Pic.tga"},
  };
  for (const Case& c : cases) {
    std::string reason;
    // Each failing load gets the same image, so the pixel check below shows that no failure
    // cleared or replaced it.
    EXPECT_EQ(CImageFactory::LoadImage(c.file, image, true, &reason), c.answer) << c.file;
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(PixelAt(image, 0, 0), (Rgba{3, 2, 1, 4})) << c.file;
  }
  // Comes after the loop because the cases there need the opener. Kept.tga is still in files, so
  // the refusal is due to the opener alone.
  CImageFactory::SetFileOpener(nullptr);
  std::string reason;
  EXPECT_LT(CImageFactory::LoadImage("Dat/Kept.tga", image, true, &reason), 0);
  EXPECT_EQ(reason, "Dat/Kept.tga: no file opener is set for images");
}
