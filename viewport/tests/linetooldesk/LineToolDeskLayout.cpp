/*
 * Holds the geometry that the desk program and its test share, and both writes and reads the log
 * lines that carry pixels between them. Either kind of curve borrows the curve desk's spline
 * points and node. PixelsText formats the pixels for both line writers and PixelsOfWords parses
 * them back, so a change of format has to be made in both.
 */
#include "LineToolDeskLayout.h"

#include <cstdio>
#include <sstream>

namespace Mirevo::LineToolDeskTesting {

using CurveDeskTesting::Curve;
using Varnoth::Math::CPoint3f;

const char* EditedCurveName(EditedCurve curve) { return curve == EditedCurve::Polyline ? "polyline" : "spline"; }

std::optional<EditedCurve> EditedCurveNamed(const std::string& name) {
  for (EditedCurve curve : {EditedCurve::Polyline, EditedCurve::AutoSpline})
    if (name == EditedCurveName(curve)) return curve;
  return std::nullopt;
}

// Both kinds lie where the curve desk's spline does: a zigzag in a turned node, so that the tools
// must carry the node's world transform into their picking and dragging.
std::vector<CPoint3f> EditedPoints() { return CurveDeskTesting::CurvePoints(Curve::Spline); }
Varnoth::Math::CTransformf EditedNodeTransform() { return CurveDeskTesting::CurveNodeTransform(Curve::Spline); }
std::vector<CPixelPoint> BuiltPixels() { return CurveDeskTesting::BuiltPixels(Curve::Spline); }

CEditPlane EditPlane() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}; }

std::string ModeKey(int mode) { return std::to_string(mode); }

CPoint3f KnotTarget() { return {1.0f, -0.6f, 0}; }

namespace {

std::string PixelsText(const std::vector<CPixelPoint>& pixels) {
  std::string text;
  for (const CPixelPoint& p : pixels) text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  return text;
}

}  // namespace

std::vector<CPixelPoint> PixelsOfWords(const std::string& words, long& frame) {
  std::istringstream in(words);
  std::vector<CPixelPoint> pixels;
  std::string word;
  frame = 0;
  while (in >> word) {
    if (word == "in") {
      in >> word >> frame;  // "frame" N
      break;
    }
    // A word that is not two integers around a comma is skipped, and the pixels around it are
    // still kept.
    CPixelPoint p;
    if (std::sscanf(word.c_str(), "%d,%d", &p.x, &p.y) == 2) pixels.push_back(p);
  }
  return pixels;
}

std::string PointsLine(const std::vector<CPixelPoint>& pixels, long frame) {
  return "points" + PixelsText(pixels) + " in frame " + std::to_string(frame);
}

// A "points" line without pixels still counts and gives an empty list, while no line up to `frame`
// gives nullopt.
std::optional<std::vector<CPixelPoint>> PixelsInFrame(const std::vector<std::string>& log, long frame) {
  std::optional<std::vector<CPixelPoint>> found;
  for (const std::string& line : log) {
    if (!line.starts_with("points ")) continue;
    long logged = 0;
    std::vector<CPixelPoint> pixels = PixelsOfWords(line.substr(7), logged);
    // Relies on the log's frames never going back. With lines for frames 3, 7 and 9, asking for 8
    // keeps 7 and stops at 9; asking for 2 finds none.
    if (logged > frame) break;
    found = std::move(pixels);
  }
  return found;
}

std::string MiddlesLine(const std::vector<CPixelPoint>& pixels) { return "middles" + PixelsText(pixels); }

// The first "middles" line wins. It carries no "in frame N", so the frame read is not used.
std::vector<CPixelPoint> LoggedMiddles(const std::vector<std::string>& log) {
  for (const std::string& line : log) {
    long unused = 0;
    if (line.starts_with("middles ")) return PixelsOfWords(line.substr(8), unused);
  }
  return {};
}

std::string SlotLine(const char* slot, const std::vector<std::uint32_t>& indices) {
  std::string line = std::string("slot ") + slot;
  for (std::uint32_t index : indices) line += " " + std::to_string(index);
  return line;
}

}  // namespace Mirevo::LineToolDeskTesting
