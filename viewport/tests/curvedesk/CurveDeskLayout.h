#pragma once
// The curves on screen, shared by the program that builds them under a viewport loaded from the
// desk's grob file and the test that scripts the pointer and checks the frame:
//   scene root
//   ├── square node (unmoved): a closed polyline square
//   └── spline node (turned about z, shifted): an open auto spline of five knots
// and the lines the program logs: where each curve's points project, and what each curve tells
// its listeners.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Math/Point.h"
#include "Math/Transform.h"
#include "VarnothTypes.h"

namespace Mirevo::CurveDeskTesting {

inline constexpr Varnoth::ULong kPolylineClass = 32074;
inline constexpr Varnoth::ULong kAutoSplineClass = 225678;

enum class Curve { Square, Spline };

// "square", "spline".
const char* CurveName(Curve curve);
// The curve's points in its node's frame, and whether it is closed.
std::vector<Varnoth::Math::CPoint3f> CurvePoints(Curve curve);
bool IsClosedCurve(Curve curve);
// The curve's node below the scene root.
Varnoth::Math::CTransformf CurveNodeTransform(Curve curve);

struct CPixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CPixelPoint&) const = default;
};

// The frame's pixel of a world point, through the camera a new desk viewport has.
CPixelPoint PixelOfWorld(const Varnoth::Math::CPoint3f& world);
// The pixels of the curve's points as built.
std::vector<CPixelPoint> BuiltPixels(Curve curve);

// "<what> 1,2 3,4 in frame 7": pixels logged under a name in that frame.
std::string PixelsLine(const std::string& what, const std::vector<CPixelPoint>& pixels, long frame);
// The pixels the last line of that name logged up to frame `frame` gives; none without one.
std::optional<std::vector<CPixelPoint>> PixelsInFrame(const std::vector<std::string>& log, const std::string& what,
                                                      long frame);

// "points square 1,2 3,4 in frame 7": the pixels of a curve's points in that frame.
std::string PointsLine(Curve curve, const std::vector<CPixelPoint>& pixels, long frame);
// The pixels of `curve` as the last "points" line logged up to frame `frame` gives them.
std::optional<std::vector<CPixelPoint>> PixelsInFrame(const std::vector<std::string>& log, Curve curve, long frame);

}  // namespace Mirevo::CurveDeskTesting
