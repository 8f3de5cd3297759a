// The PNG reader: every colour type, depth and interlacing gives its pixels as B, G, R, A bytes,
// the top row first.
#include <gtest/gtest.h>

#include <png.h>

#include "ImageFiles.h"
#include "PngReader.h"

using namespace Varnoth::Image::Testing;
using Varnoth::Image::CImage;
using Varnoth::Image::ReadPngImage;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
  std::uint8_t r, g, b, a;
};

// 3 by 2 pixels: every channel different, one half and one fully transparent.
const Rgba kPixels[] = {{0x10, 0x20, 0x30, 0xFF}, {0x40, 0x50, 0x60, 0x80}, {0x70, 0x80, 0x90, 0x00},
                        {0xA0, 0xB0, 0xC0, 0xFF}, {0xD0, 0xE0, 0xF0, 0x40}, {0x01, 0x02, 0x03, 0xFE}};
constexpr std::uint32_t kWidth = 3;
constexpr std::uint32_t kHeight = 2;

// The stored rows, each pixel stored by `store`.
std::vector<Bytes> Rows(const std::function<Bytes(const Rgba&)>& store) {
  // Each row starts empty and grows by whatever `store` returns, so one helper serves pixels of 1,
  // 2, 3, 4 or 8 bytes.
  std::vector<Bytes> rows(kHeight);
  for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
    Bytes stored = store(kPixels[i]);
    // Pixels are numbered along the rows: i = 4 gives 4 / 3 = 1, so it lands in the second row.
    rows[i / kWidth].insert(rows[i / kWidth].end(), stored.begin(), stored.end());
  }
  return rows;
}

// The B, G, R, A bytes the reader should give, each pixel seen through `seen`.
Bytes Expected(const std::function<Rgba(const Rgba&)>& seen) {
  Bytes bgra;
  for (const Rgba& pixel : kPixels) {
    Rgba shown = seen(pixel);
    bgra.insert(bgra.end(), {shown.b, shown.g, shown.r, shown.a});
  }
  return bgra;
}

// For storage without alpha, where the reader must fill in 255.
Rgba Opaque(const Rgba& p) { return {p.r, p.g, p.b, 255}; }
// The grey cases store only p.r, so red is the value that must come back in all three colour
// channels.
Rgba Grey(const Rgba& p) { return {p.r, p.r, p.r, p.a}; }

}  // namespace

TEST(PngTest, EveryKindOfStorageGivesTheSamePixels) {
  // Entry i of both tables belongs to kPixels[i], so a pixel's position in kPixels is also its
  // palette index.
  Bytes palette;
  Bytes transparency;
  for (const Rgba& p : kPixels) {
    palette.insert(palette.end(), {p.r, p.g, p.b});
    transparency.push_back(p.a);
  }
  struct Case {
    const char* what;
    PngFormat format;
    std::vector<Bytes> rows;
    Bytes expected;
  };
  // The palette case finds the index as &p - kPixels, which works only while Rows passes
  // references into kPixels and not copies. The 16-bit case puts 0x7F in every low byte, so 0x107F
  // must come back as its high byte, 0x10. In the 1-bit case the first pixel is the highest bit:
  // 0xA0 is 10100000, giving white, black, white, and the last five bits are padding. The
  // interlaced case uses the same rows as plain RGB, so both must read alike.
  const Case cases[] = {
      {"RGBA", {kWidth, kHeight, PNG_COLOR_TYPE_RGBA}, Rows([](const Rgba& p) { return Bytes{p.r, p.g, p.b, p.a}; }),
       Expected([](const Rgba& p) { return p; })},
      {"RGB", {kWidth, kHeight, PNG_COLOR_TYPE_RGB}, Rows([](const Rgba& p) { return Bytes{p.r, p.g, p.b}; }), Expected(Opaque)},
      {"grey", {kWidth, kHeight, PNG_COLOR_TYPE_GRAY}, Rows([](const Rgba& p) { return Bytes{p.r}; }),
       Expected([](const Rgba& p) { return Opaque(Grey(p)); })},
      {"grey and alpha", {kWidth, kHeight, PNG_COLOR_TYPE_GRAY_ALPHA}, Rows([](const Rgba& p) { return Bytes{p.r, p.a}; }),
       Expected(Grey)},
      {"palette with transparency", {kWidth, kHeight, PNG_COLOR_TYPE_PALETTE, 8, false, palette, transparency},
       Rows([](const Rgba& p) { return Bytes{static_cast<std::uint8_t>(&p - kPixels)}; }), Expected([](const Rgba& p) { return p; })},
      {"16-bit RGBA", {kWidth, kHeight, PNG_COLOR_TYPE_RGBA, 16},
       Rows([](const Rgba& p) { return Bytes{p.r, 0x7F, p.g, 0x7F, p.b, 0x7F, p.a, 0x7F}; }), Expected([](const Rgba& p) { return p; })},
      {"1-bit grey", {kWidth, kHeight, PNG_COLOR_TYPE_GRAY, 1}, {Bytes{0xA0}, Bytes{0x40}},  // 101, 010
       Bytes{255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
      {"interlaced RGB", {kWidth, kHeight, PNG_COLOR_TYPE_RGB, 8, true}, Rows([](const Rgba& p) { return Bytes{p.r, p.g, p.b}; }),
       Expected(Opaque)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The callback hands out pointers into c.rows, which stay valid because `cases` outlives the
    // call.
    std::string file = MakePng(c.format, [&](std::uint32_t y) { return c.rows[y].data(); });
    CImage image;
    std::string why;
    // A failed ASSERT leaves the whole test, so later kinds are not tried; the trace above names
    // the one that failed.
    ASSERT_TRUE(ReadPngImage(file, image, why)) << why;
    EXPECT_EQ(image.GetWidth(), static_cast<int>(kWidth));
    EXPECT_EQ(image.GetHeight(), static_cast<int>(kHeight));
    EXPECT_EQ(image.GetBGRA(), c.expected);
  }
}
