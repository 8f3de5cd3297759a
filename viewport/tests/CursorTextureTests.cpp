// The cursors the tools kernel registers, as the build writes them into the run tree: each hot spot
// lies on the drawn shape, which is clear around and opaque on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An uncompressed 32-bit TGA stored top row first.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // the file
  std::uint8_t Alpha(int x, int y) const { return bytes[18 + (static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
  std::uint8_t Red(int x, int y) const { return bytes[18 + (static_cast<std::size_t>(y) * width + x) * 4 + 2]; }
};

Texture Read(const std::string& name) {
  std::ifstream in(std::string(CURSOR_TEXTURE_DIR) + "/" + name, std::ios::binary);
  Texture texture;
  texture.bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (texture.bytes.size() < 18) return texture;
  texture.width = texture.bytes[12] | texture.bytes[13] << 8;
  texture.height = texture.bytes[14] | texture.bytes[15] << 8;
  return texture;
}

struct Point {
  int x;
  int y;
};

TEST(CursorTextures, EachHotSpotLiesOnTheDrawnShape) {
  struct Case {
    const char* file;
    Point hotSpot;
    std::vector<Point> opaque;  // on the shape
    std::vector<Point> clear;   // around it
  } cases[] = {
      // The arrow's tip: nothing above it or to its left; its head grows down and to the right.
      {"CursorArrow.tga", {13, 11}, {{13, 12}, {13, 20}, {16, 20}}, {{12, 11}, {13, 10}, {14, 11}, {12, 15}, {0, 0}}},
      // The cross: its four arms reach eight texels out, its corners are clear.
      {"CursorCross.tga", {15, 16}, {{15, 8}, {15, 24}, {7, 16}, {23, 16}}, {{13, 14}, {17, 18}, {15, 6}, {0, 0}}},
      // The make-up tools' cursors: a stick rising up and to the right from its tip.
      {"MouseCursor/Sombra_ojos.tga", {6, 23}, {{10, 19}, {22, 7}}, {{5, 23}, {6, 24}, {7, 24}, {0, 0}}},
      {"MouseCursor/pintalabios.tga", {6, 23}, {{10, 19}, {22, 7}}, {{5, 23}, {6, 24}, {7, 24}, {0, 0}}},
      {"MouseCursor/Perfilador.tga", {6, 23}, {{10, 19}, {24, 5}}, {{5, 23}, {6, 24}, {7, 24}, {0, 0}}},
      {"MouseCursor/Desmakeup.tga", {6, 23}, {{10, 19}, {22, 2}}, {{5, 23}, {6, 24}, {7, 24}, {0, 0}}},
      {"MouseCursor/Base.tga", {6, 23}, {{10, 19}, {22, 7}}, {{5, 23}, {6, 24}, {7, 24}, {0, 0}}},
      {"MouseCursor/Tattoo.tga", {6, 23}, {{10, 19}, {22, 7}}, {{5, 23}, {6, 24}, {7, 24}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Texture texture = Read(c.file);
    ASSERT_EQ(texture.bytes.size(), 18u + 32u * 32u * 4u);
    ASSERT_EQ(texture.width, 32);
    ASSERT_EQ(texture.height, 32);
    EXPECT_EQ(texture.bytes[17], 0x28);  // top row first, 8 alpha bits
    EXPECT_EQ(texture.Alpha(c.hotSpot.x, c.hotSpot.y), 255);
    for (Point p : c.opaque) EXPECT_EQ(texture.Alpha(p.x, p.y), 255) << p.x << "," << p.y;
    for (Point p : c.clear) EXPECT_EQ(texture.Alpha(p.x, p.y), 0) << p.x << "," << p.y;
  }
  // The cross is white inside its black rim, so that it shows on any background.
  const Texture cross = Read("CursorCross.tga");
  EXPECT_EQ(cross.Red(15, 16), 255);
  EXPECT_EQ(cross.Red(15, 15 - 8 + 1), 0);
}

// Each make-up cursor has a shape of its own, so that the user tells them apart.
TEST(CursorTextures, TheMakeUpCursorsDifferFromEachOther) {
  const char* const files[] = {"Sombra_ojos.tga", "pintalabios.tga", "Perfilador.tga",
                               "Desmakeup.tga",   "Base.tga",        "Tattoo.tga"};
  std::vector<Texture> textures;
  for (const char* file : files) textures.push_back(Read(std::string("MouseCursor/") + file));
  for (std::size_t a = 0; a < textures.size(); ++a) {
    ASSERT_FALSE(textures[a].bytes.empty()) << files[a];
    for (std::size_t b = a + 1; b < textures.size(); ++b) EXPECT_NE(textures[a].bytes, textures[b].bytes) << files[a] << " " << files[b];
  }
}

}  // namespace
