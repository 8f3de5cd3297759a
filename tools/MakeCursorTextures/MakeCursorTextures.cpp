// Writes the viewport's two mouse cursors into a folder of the run tree, 32 by 32 each, white with
// a one-texel black rim and clear around:
//   CursorArrow.tga  an arrow pointing up and left, its tip (the hot spot) at (13, 11);
//   CursorCross.tga  a cross of arms three texels wide, its centre (the hot spot) at (15, 16).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Tools/TgaWriter.h"

namespace {

constexpr int kSize = 32;

// The arrow's head: a triangle below the tip between a vertical left edge and a right edge falling
// two texels down for each texel across; then a stem down and to the right.
bool InArrow(int x, int y) {
  const int dx = x - 13;
  const int dy = y - 11;
  const bool head = dy >= 0 && dy <= 12 && dx >= 0 && 2 * dx <= dy;
  const bool stem = dy >= 8 && dy <= 18 && dx >= (dy - 8) / 2 + 1 && dx <= (dy - 8) / 2 + 3;
  return head || stem;
}

bool InCross(int x, int y) {
  const int dx = std::abs(x - 15);
  const int dy = std::abs(y - 16);
  return (dx <= 1 && dy <= 8) || (dy <= 1 && dx <= 8);
}

// Inside texels next to an outside one are the rim.
template <class Shape>
Varnoth::Tools::CTexel TexelOf(Shape inside, int x, int y) {
  if (!inside(x, y)) return {0, 0, 0, 0};
  const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
  return rim ? Varnoth::Tools::CTexel{0, 0, 0, 255} : Varnoth::Tools::CTexel{255, 255, 255, 255};
}

template <class Shape>
bool Write(const std::string& path, Shape inside) {
  return Varnoth::Tools::WriteTga(path.c_str(), kSize, kSize, [&](int x, int y) { return TexelOf(inside, x, y); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeCursorTextures <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool written = Write(folder + "/CursorArrow.tga", InArrow) && Write(folder + "/CursorCross.tga", InCross);
  return written ? 0 : 1;
}
