#pragma once
// The line edition tools on screen, shared by the program that puts a tool from the shipped tools
// kernel in a curve's place under a viewport loaded from the desk's grob file, and the test that
// scripts the pointer and the keys and checks the frame:
//   scene root
//   └── curve node (turned about z, shifted): an open polyline or an auto spline through the
//       curve desk's zigzag, whose content the active tool becomes
// the keys the program answers, and the lines it logs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CurveDeskLayout.h"
#include "Math/Point.h"
#include "Math/Transform.h"

namespace Mirevo::LineToolDeskTesting {

using CurveDeskTesting::CPixelPoint;

inline constexpr char kLinesFactory[] = "LinesToolsFactory";
inline constexpr char kLineEditionTools[] = "LineEditionTools";
inline constexpr char kPolylineTool[] = "3DPolylineEditionTool";
inline constexpr char kAutoSplineTool[] = "3DAutoSplineEditionTool";
inline constexpr char kDefaultTool[] = "3DDefaultLineEditionTool";
// The selector the polyline tool loads as a child of the tools kernel's grob.
inline constexpr char kLineSelectorInstance[] = "LineSelector.Grob.qxx";

// The curve's edition mode before the tool takes it, which finishing the tool gives back.
inline constexpr std::int32_t kEarlierEditionMode = 2;

enum class EditedCurve { Polyline, AutoSpline };

// "polyline", "spline"; the settings' names for them.
const char* EditedCurveName(EditedCurve curve);
std::optional<EditedCurve> EditedCurveNamed(const std::string& name);

// The curve's points in its node's frame, and the node below the scene root.
std::vector<Varnoth::Math::CPoint3f> EditedPoints();
Varnoth::Math::CTransformf EditedNodeTransform();
// The pixels of the curve's points as built.
std::vector<CPixelPoint> BuiltPixels();

// The plane the points are dragged on: the node's own plane, in the curve's frame.
struct CEditPlane {
  Varnoth::Math::CPoint3f centre;
  Varnoth::Math::CPoint3f side;
  Varnoth::Math::CPoint3f up;
};
CEditPlane EditPlane();

// The keys the program answers, by the input script's names for them (XTest's are the same): a
// digit sets the tool's mode, R finishes the tool through the factory, K moves the knot kKnotIndex.
inline constexpr char kResetKey[] = "R";
inline constexpr char kKnotKey[] = "K";
inline constexpr std::uint32_t kKnotIndex = 2;
std::string ModeKey(int mode);
// Where K asks the knot to go, in the curve's frame.
Varnoth::Math::CPoint3f KnotTarget();

// "points 1,2 3,4 in frame 7": where the curve's points project in that frame.
std::string PointsLine(const std::vector<CPixelPoint>& pixels, long frame);
// The pixels as the last "points" line logged up to frame `frame` gives them.
std::optional<std::vector<CPixelPoint>> PixelsInFrame(const std::vector<std::string>& log, long frame);

// The pixels of a line's words ("1,2 3,4 in frame 7") up to "in frame N", and N (0 without it).
std::vector<CPixelPoint> PixelsOfWords(const std::string& words, long& frame);

// "middles 1,2 3,4": where the curve as built passes halfway through each segment.
std::string MiddlesLine(const std::vector<CPixelPoint>& pixels);
std::vector<CPixelPoint> LoggedMiddles(const std::vector<std::string>& log);

// "slot BeginUpdate 0 2": a tool's slot and the indices its record names.
std::string SlotLine(const char* slot, const std::vector<std::uint32_t>& indices);

}  // namespace Mirevo::LineToolDeskTesting
