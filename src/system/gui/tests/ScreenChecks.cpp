/*
 * Compares chosen pixels of a screenshot with expected colours. Rectangles come in base units and
 * pass through OnScreen, whose pixel rectangles leave out their right and bottom edges; the loops
 * here rely on that. Areas are checked at a few points, while the searches visit pixel after
 * pixel.
 */
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace GUITesting {

using LauncherTesting::CScreenshot;

namespace {

// The first pixel whose centre lies at or beyond the edge.
int FirstCovered(int base, float scale) { return static_cast<int>(std::ceil(static_cast<float>(base) * scale - 0.5f)); }

bool Near(const Rgb& pixel, const Rgb& colour, int tolerance) {
  for (std::size_t channel = 0; channel < 3; ++channel) {
    if (std::abs(pixel[channel] - colour[channel]) > tolerance) return false;
  }
  return true;
}

std::string Describe(int x, int y, const Rgb& pixel) {
  return std::to_string(x) + ", " + std::to_string(y) + ": " + std::to_string(pixel[0]) + " " +
         std::to_string(pixel[1]) + " " + std::to_string(pixel[2]);
}

}  // namespace

void ExpectPixels(const CScreenshot& shot, const std::vector<Point>& points) {
  for (const Point& p : points) EXPECT_EQ(shot.At(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
}

// All four edges are rounded by the same rule, so rectangles that share an edge neither overlap
// nor leave a gap. Base edge 51 at scale 0.5 gives 25.5 - 0.5 = 25, the pixel whose centre is
// 25.5.
PixelRect OnScreen(const BaseRect& rect, const Scale& scale) {
  return {FirstCovered(rect.left, scale.horizontal), FirstCovered(rect.top, scale.vertical),
          FirstCovered(rect.right, scale.horizontal), FirstCovered(rect.bottom, scale.vertical)};
}

void ExpectAreas(const CScreenshot& shot, const std::vector<Area>& areas, const Scale& scale) {
  for (const Area& area : areas) {
    const PixelRect r = OnScreen(area.rect, scale);
    const int midX = (r.left + r.right) / 2;
    const int midY = (r.top + r.bottom) / 2;
    // The four outermost pixels inside: an edge off by one pixel inwards fails here, outwards in
    // the loop below.
    for (auto [x, y] : {std::pair{r.left, r.top}, {r.right - 1, r.top}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}}) {
      EXPECT_EQ(shot.At(x, y), area.inside) << area.what << " inside at " << x << ", " << y;
    }
    // One pixel beyond the middle of each side, so the area must not touch the screenshot's
    // border.
    for (auto [x, y] : {std::pair{r.left - 1, midY}, {r.right, midY}, {midX, r.top - 1}, {midX, r.bottom}}) {
      EXPECT_EQ(shot.At(x, y), area.around) << area.what << " around at " << x << ", " << y;
    }
  }
}

bool AnyPixelOf(const CScreenshot& shot, const PixelRect& rect, const Rgb& colour, int tolerance) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (Near(shot.At(x, y), colour, tolerance)) return true;
    }
  }
  return false;
}

// The first and last column holding the colour, both included, or -1, -1 if there is none. Columns
// without it in between go unnoticed.
std::pair<int, int> ColumnsOf(const CScreenshot& shot, const PixelRect& rect, const Rgb& colour, int tolerance) {
  std::pair<int, int> span{-1, -1};
  for (int x = rect.left; x < rect.right; ++x) {
    if (!AnyPixelOf(shot, {x, rect.top, x + 1, rect.bottom}, colour, tolerance)) continue;
    if (span.first < 0) span.first = x;
    span.second = x;
  }
  return span;
}

// Lists at most five differing pixels to keep a failure readable. The match is exact, and an empty
// rectangle gives an empty list.
std::vector<std::string> PixelsOtherThan(const CScreenshot& shot, const PixelRect& rect, const Rgb& colour) {
  constexpr std::size_t kShown = 5;
  std::vector<std::string> found;
  for (int y = rect.top; y < rect.bottom && found.size() < kShown; ++y) {
    for (int x = rect.left; x < rect.right && found.size() < kShown; ++x) {
      if (shot.At(x, y) != colour) found.push_back(Describe(x, y, shot.At(x, y)));
    }
  }
  return found;
}

}  // namespace GUITesting
