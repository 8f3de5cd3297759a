/*
 * Works out the pixels where two test curves should appear in a newly opened viewport, and writes
 * and reads the log lines that report pixels. A curve's points pass through its node's transform
 * and a fresh camera to become whole pixels. PixelsLine and PixelsInFrame share one line format,
 * such as "points square 10,20 30,40 in frame 7", so they must change together. Nothing is kept
 * between calls.
 */
#include "CurveDeskLayout.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "DeskLayout.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "SceneViews.h"

namespace Mirevo::CurveDeskTesting {

using Varnoth::Math::CPoint3f;
using Varnoth::Math::CTransformf;

const char* CurveName(Curve curve) { return curve == Curve::Square ? "square" : "spline"; }

// The square lies upper left; the spline's knots zigzag to the right of the origin before their
// node turns them.
std::vector<CPoint3f> CurvePoints(Curve curve) {
  if (curve == Curve::Square) return {{-2.25f, 0.25f, 0}, {-1.0f, 0.25f, 0}, {-1.0f, 1.5f, 0}, {-2.25f, 1.5f, 0}};
  return {{0, 0, 0}, {0.5f, 0.6f, 0}, {1.0f, 0, 0}, {1.5f, 0.6f, 0}, {2.0f, 0, 0}};
}

bool IsClosedCurve(Curve curve) { return curve == Curve::Square; }

CTransformf CurveNodeTransform(Curve curve) {
  if (curve == Curve::Square) return CTransformf::Identity();
  // pi/9 is a turn of 20 degrees about z.
  return {Varnoth::Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, std::numbers::pi_v<float> / 9), {0.25f, -1.5f, 0}};
}

// Builds its own camera aimed like a new viewport's, so the answer no longer fits a viewport whose
// camera has moved. lround takes the nearest pixel, halves away from zero.
CPixelPoint PixelOfWorld(const CPoint3f& world) {
  CViewportCamera camera;
  DeskTesting::AimAsNewViewport(camera, DeskTesting::kHScale, DeskTesting::kVScale);
  Varnoth::Math::CPoint2f screen;
  camera.GetProjectedPoint(world, screen);
  const Varnoth::Math::CPoint2f pixel = SceneTesting::PixelOfScreen(DeskTesting::ViewportPixels(), screen);
  return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
}

std::vector<CPixelPoint> BuiltPixels(Curve curve) {
  std::vector<CPixelPoint> pixels;
  for (const CPoint3f& point : CurvePoints(curve))
    pixels.push_back(PixelOfWorld(Varnoth::Math::TransformPoint(CurveNodeTransform(curve), point)));
  return pixels;
}

std::string PixelsLine(const std::string& what, const std::vector<CPixelPoint>& pixels, long frame) {
  std::string line = what;
  for (const CPixelPoint& p : pixels) line += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  return line + " in frame " + std::to_string(frame);
}

// Gives the newest matching line at or before the frame: with lines for frames 3 and 7, frame 5
// yields that of 3, and frame 2 yields nothing.
std::optional<std::vector<CPixelPoint>> PixelsInFrame(const std::vector<std::string>& log, const std::string& what,
                                                      long frame) {
  // The trailing space stops a longer name with the same beginning from matching.
  const std::string prefix = what + " ";
  std::optional<std::vector<CPixelPoint>> found;
  for (const std::string& line : log) {
    if (!line.starts_with(prefix)) continue;
    std::istringstream words(line.substr(prefix.size()));
    std::vector<CPixelPoint> pixels;
    std::string word;
    long logged = 0;
    while (words >> word) {
      if (word == "in") {
        words >> word >> logged;  // "frame" N
        break;
      }
      CPixelPoint p;
      if (std::sscanf(word.c_str(), "%d,%d", &p.x, &p.y) == 2) pixels.push_back(p);
    }
    // Stopping here relies on the log's frames never going backwards.
    if (logged > frame) break;
    found = std::move(pixels);
  }
  return found;
}

std::string PointsLine(Curve curve, const std::vector<CPixelPoint>& pixels, long frame) {
  return PixelsLine(std::string("points ") + CurveName(curve), pixels, frame);
}

std::optional<std::vector<CPixelPoint>> PixelsInFrame(const std::vector<std::string>& log, Curve curve, long frame) {
  return PixelsInFrame(log, std::string("points ") + CurveName(curve), frame);
}

}  // namespace Mirevo::CurveDeskTesting
