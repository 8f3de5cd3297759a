/*
 * Writes the drawing desk's log lines and reads them back, so the wording of each writer and its
 * reader must change together. A shape takes two lines under one name, first its kind, closed flag
 * and points, then its middles. LastShape joins such a pair, while ShapePointsLogged collects just
 * the point lists.
 */
#include "DrawDeskLayout.h"

#include <cstdio>

#include "LineToolDeskLayout.h"

namespace Mirevo::DrawDeskTesting {

using LineToolDeskTesting::MiddlesLine;
using LineToolDeskTesting::PixelsOfWords;
using LineToolDeskTesting::PointsLine;
using Varnoth::Math::CPoint3f;

std::vector<CPoint3f> AddedLinePoints() { return {{-2.0f, -1.5f, -150.0f}, {-0.5f, -1.5f, -150.0f}, {-1.25f, -0.5f, -150.0f}}; }

std::string ShapeLine(const std::string& name, const char* kind, bool closed, const std::vector<CPixelPoint>& points,
                      long frame) {
  return name + " " + kind + " closed " + (closed ? "1 " : "0 ") + PointsLine(points, frame);
}

std::string ShapeMiddlesLine(const std::string& name, const std::vector<CPixelPoint>& middles) {
  return name + " " + MiddlesLine(middles);
}

namespace {

// The pixels after `word` ("points", "middles") in a line.
std::vector<CPixelPoint> PixelsAfter(const std::string& line, const std::string& word) {
  // The 2 covers the spaces around the word: for " points 1,2" the remainder starts 8 characters
  // on, at "1,2".
  const std::size_t at = line.find(" " + word + " ");
  long frame = 0;
  return at == std::string::npos ? std::vector<CPixelPoint>{} : PixelsOfWords(line.substr(at + word.size() + 2), frame);
}

}  // namespace

std::optional<CLoggedShape> LastShape(const std::vector<std::string>& log, const std::string& name) {
  std::optional<CLoggedShape> shape;
  const std::string middles = name + " middles";
  for (const std::string& line : log) {
    if (!line.starts_with(name + " ")) continue;
    if (line.starts_with(middles)) {
      // Middles that come before any shape line are dropped.
      if (shape) shape->middles = PixelsAfter(line, "middles");
      continue;
    }
    char kind[16] = {};
    int closed = 0;
    // The width 15 leaves room in the array for the terminating null. A line that doesn't yield
    // both kind and flag is skipped, leaving the earlier shape in place.
    if (std::sscanf(line.c_str() + name.size(), " %15s closed %d", kind, &closed) != 2) continue;
    // A new shape starts with empty middles, so those of an older one never carry over.
    shape = CLoggedShape{kind, closed != 0, PixelsAfter(line, "points"), {}};
  }
  return shape;
}

std::vector<std::vector<CPixelPoint>> ShapePointsLogged(const std::vector<std::string>& log, const std::string& name) {
  std::vector<std::vector<CPixelPoint>> lists;
  for (const std::string& line : log) {
    if (line.starts_with(name + " ") && line.find(" closed ") != std::string::npos) lists.push_back(PixelsAfter(line, "points"));
  }
  return lists;
}

std::string LinesLine(unsigned count, int active) {
  return "lines " + std::to_string(count) + " active " + std::to_string(active);
}

std::string FinishLine(const std::string& toolName, unsigned curvePoints, unsigned polylinePoints, bool closed) {
  return "FinishUpdate " + toolName + " curve " + std::to_string(curvePoints) + " polyline " +
         std::to_string(polylinePoints) + " closed " + (closed ? "1" : "0");
}

std::string SizeLine(float width, float height) {
  // Three decimals are kept, so 1.23456 reads back through SizeOfLine as 1.235.
  char line[96];
  std::snprintf(line, sizeof line, "Data.fWidth %.3f Data.fHeight %.3f", width, height);
  return line;
}

bool SizeOfLine(const std::string& line, float& width, float& height) {
  // When only the first number parses, the result is false but width has already been overwritten.
  return std::sscanf(line.c_str(), "Data.fWidth %f Data.fHeight %f", &width, &height) == 2;
}

}  // namespace Mirevo::DrawDeskTesting
