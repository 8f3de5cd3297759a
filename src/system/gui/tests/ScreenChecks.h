#pragma once
// What the end-to-end tests read of a saved screenshot: pixels at named points, rectangles given in
// the GUI's base units and scaled as the window manager scales them (their corner pixels inside,
// the pixels just beyond each edge around), and a text's colour inside its box.
#include <string>
#include <utility>
#include <vector>

#include "RunTree.h"

namespace GUITesting {

using Rgb = std::vector<int>;

// The stand-in root's frame colour.
inline const Rgb kFrameColour = {56, 79, 123};

struct Point {
  int x, y;
  Rgb colour;
};

void ExpectPixels(const LauncherTesting::CScreenshot& shot, const std::vector<Point>& points);

// Base units, the right and bottom edges excluded.
struct BaseRect {
  int left, top, right, bottom;
};

struct Scale {
  float horizontal = 1, vertical = 1;
};

// The pixels a quad covers, [left, right) x [top, bottom): those whose centres lie inside its
// scaled edges.
struct PixelRect {
  int left, top, right, bottom;
};
PixelRect OnScreen(const BaseRect& rect, const Scale& scale);

// A rectangle of the screen: its corner pixels are `inside`, the pixels just beyond the middle of
// each edge `around`.
struct Area {
  std::string what;
  BaseRect rect;
  Rgb inside, around;
};
void ExpectAreas(const LauncherTesting::CScreenshot& shot, const std::vector<Area>& areas, const Scale& scale);

// Whether some pixel of the rectangle has the colour, give or take `tolerance` in each channel:
// a text's glyphs hold pixels of its very colour where they cover the whole pixel.
bool AnyPixelOf(const LauncherTesting::CScreenshot& shot, const PixelRect& rect, const Rgb& colour, int tolerance = 2);
// The first and the last column of the rectangle holding a pixel of the colour (give or take
// `tolerance`); {-1, -1} when none does: the span a text's glyphs cover.
std::pair<int, int> ColumnsOf(const LauncherTesting::CScreenshot& shot, const PixelRect& rect, const Rgb& colour,
                              int tolerance = 2);
// The pixels of the rectangle that are not `colour`, as "x, y: r g b" (the first few).
std::vector<std::string> PixelsOtherThan(const LauncherTesting::CScreenshot& shot, const PixelRect& rect,
                                         const Rgb& colour);

}  // namespace GUITesting
