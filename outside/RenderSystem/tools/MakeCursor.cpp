// Writes the mouse cursor texture of the run tree: a 32 by 32 arrow, white with a black edge, its
// tip at (13, 11) where the root process puts the hot spot; clear elsewhere. 32-bit TGA.
#include <cstdint>
#include <cstdio>

#include "Tools/TgaWriter.h"

namespace {

constexpr int kSize = 32;
constexpr int kTipX = 13;
constexpr int kTipY = 11;

struct Point {
  double x, y;
};

// The arrow from its tip, clockwise; the hot spot pixel is the tip.
const Point kArrow[] = {{0, -0.2}, {12, 11.8}, {7.5, 11.8}, {10.3, 17.8}, {8.1, 18.8}, {5.3, 12.8}, {0, 16.8}};

bool Inside(double x, double y) {
  bool inside = false;
  int count = sizeof kArrow / sizeof kArrow[0];
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const Point& a = kArrow[i];
    const Point& b = kArrow[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool Covered(int x, int y) { return Inside(x - kTipX + 0.5, y - kTipY + 0.5); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeCursor <file.tga>\n");
    return 2;
  }
  const auto texel = [](int x, int y) {
    const bool covered = Covered(x, y);
    const bool edge = covered && (!Covered(x - 1, y) || !Covered(x + 1, y) || !Covered(x, y - 1) || !Covered(x, y + 1));
    const std::uint8_t grey = edge ? 0 : 255;
    return Varnoth::Tools::CTexel{grey, grey, grey, static_cast<std::uint8_t>(covered ? 255 : 0)};
  };
  return Varnoth::Tools::WriteTga(argv[1], kSize, kSize, texel) ? 0 : 1;
}
