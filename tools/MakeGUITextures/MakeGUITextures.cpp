// Writes the GUI's textures into a folder of the run tree (Dat/GUI/Textures/), as 32-bit TGA files,
// top row first. Each texture is a table entry: its file name, its size and the colour of each texel.
//   TestTexels.tga     2 x 2: red, green on the top row; blue, 0xFF336699 below. Opaque.
//   TestAlphaRamp.tga  256 x 1: red whose alpha is the texel's column, 0 (clear) to 255 (opaque).
// The widgets' faces, 8 x 8, opaque, each one solid colour (red green blue) that no other face and
// no other look of the GUI shares, so that a screenshot tells which look a widget shows:
//   ButtonNormal.tga      40  80 200  blue        at rest
//   ButtonOver.tga         0 140 140  teal        the mouse over it
//   ButtonDown.tga       150  30  90  crimson     pressed (a check button: checked)
//   ButtonDownOver.tga   200 100   0  orange      pressed with the mouse over it
//   ButtonDisabled.tga    80  80  80  dark grey   disabled
//   ProgressFill.tga      48 192  96  green       the filled part of a progress bar
// The colour selector's map, opaque, one colour per texel so that a click tells what it picks:
//   ColourMap.tga      8 x 4: the texel at column c, row r is red 255 - 32c, green 80r, blue 32c
//                      (pure red at the top left, 31 240 224 at the bottom right).
// Push buttons, check buttons, command buttons and drag handles wear the five button faces.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Tools/TgaWriter.h"

namespace {

using Texel = Varnoth::Tools::CTexel;

struct Texture {
  const char* file;
  int width;
  int height;
  Texel (*texel)(int x, int y);
};

Texel TestTexel(int x, int y) {
  static const Texel corners[2][2] = {{{0xFF, 0, 0, 0xFF}, {0, 0xFF, 0, 0xFF}}, {{0, 0, 0xFF, 0xFF}, {0x33, 0x66, 0x99, 0xFF}}};
  return corners[y][x];
}

Texel AlphaRampTexel(int x, int) { return {0xFF, 0, 0, static_cast<std::uint8_t>(x)}; }

Texel ColourMapTexel(int x, int y) {
  return {static_cast<std::uint8_t>(255 - 32 * x), static_cast<std::uint8_t>(80 * y), static_cast<std::uint8_t>(32 * x),
          0xFF};
}

template <std::uint8_t R, std::uint8_t G, std::uint8_t B>
Texel Solid(int, int) {
  return {R, G, B, 0xFF};
}

constexpr int kFaceSize = 8;

const Texture kTextures[] = {
    {"TestTexels.tga", 2, 2, TestTexel},
    {"TestAlphaRamp.tga", 256, 1, AlphaRampTexel},
    {"ButtonNormal.tga", kFaceSize, kFaceSize, Solid<40, 80, 200>},
    {"ButtonOver.tga", kFaceSize, kFaceSize, Solid<0, 140, 140>},
    {"ButtonDown.tga", kFaceSize, kFaceSize, Solid<150, 30, 90>},
    {"ButtonDownOver.tga", kFaceSize, kFaceSize, Solid<200, 100, 0>},
    {"ButtonDisabled.tga", kFaceSize, kFaceSize, Solid<80, 80, 80>},
    {"ProgressFill.tga", kFaceSize, kFaceSize, Solid<48, 192, 96>},
    {"ColourMap.tga", 8, 4, ColourMapTexel},
};

bool Write(const std::filesystem::path& folder, const Texture& texture) {
  return Varnoth::Tools::WriteTga((folder / texture.file).c_str(), texture.width, texture.height, texture.texel);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeGUITextures <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const Texture& texture : kTextures) {
    if (!Write(folder, texture)) {
      std::fprintf(stderr, "MakeGUITextures: can't write %s\n", (folder / texture.file).c_str());
      return 1;
    }
  }
  return 0;
}
