// Writes the mouse cursors into a folder of the run tree, 32 by 32 each, white with a one-texel
// black rim and clear around:
//   CursorArrow.tga  an arrow pointing up and left, its tip (the hot spot) at (13, 11);
//   CursorCross.tga  a cross of arms three texels wide, its centre (the hot spot) at (15, 16);
//   MouseCursor/<name>.tga  the make-up tools' six cursors: a stick rising up and to the right from
//   its tip (the hot spot) at (6, 23), each with a head of its own shape at the far end.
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

// The stick: three texels wide along the diagonal, ending in a point at the tip.
bool InStick(int x, int y, int length) {
  const int dx = x - 6;
  const int dy = 23 - y;
  return dx >= 0 && dy >= 0 && std::abs(dx - dy) <= 1 && dx + dy <= 2 * length;
}

// The heads, centred on (22, 7), where a stick of length 14 ends.
constexpr int kHeadX = 22;
constexpr int kHeadY = 7;
bool InDisc(int x, int y) { return (x - kHeadX) * (x - kHeadX) + (y - kHeadY) * (y - kHeadY) <= 25; }
bool InSquare(int x, int y) { return std::abs(x - kHeadX) <= 4 && std::abs(y - kHeadY) <= 4; }
bool InRing(int x, int y) {
  const int r2 = (x - kHeadX) * (x - kHeadX) + (y - kHeadY) * (y - kHeadY);
  return r2 >= 9 && r2 <= 36;
}
bool InDiamond(int x, int y) { return std::abs(x - kHeadX) + std::abs(y - kHeadY) <= 6; }
bool InTriangle(int x, int y) { return y >= 2 && y <= 10 && std::abs(x - kHeadX) <= (y - 2) / 2 + 1; }

struct CMakeUpCursor {
  const char* file;
  bool (*head)(int, int);
};

const CMakeUpCursor kMakeUpCursors[] = {
    {"Sombra_ojos.tga", InDisc},   {"pintalabios.tga", InSquare}, {"Perfilador.tga", nullptr},
    {"Desmakeup.tga", InRing},     {"Base.tga", InDiamond},       {"Tattoo.tga", InTriangle},
};

// The liner has no head: its stick runs on to the corner.
bool InMakeUpCursor(const CMakeUpCursor& cursor, int x, int y) {
  if (cursor.head == nullptr) return InStick(x, y, 20);
  return InStick(x, y, 14) || cursor.head(x, y);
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
  bool written = Write(folder + "/CursorArrow.tga", InArrow) && Write(folder + "/CursorCross.tga", InCross);
  for (const CMakeUpCursor& cursor : kMakeUpCursors) {
    written = written && Write(folder + "/MouseCursor/" + cursor.file,
                               [&](int x, int y) { return InMakeUpCursor(cursor, x, y); });
  }
  return written ? 0 : 1;
}
