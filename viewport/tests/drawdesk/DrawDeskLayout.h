#pragma once
// New lines drawn on screen, shared by the program that draws them in the desk's one viewport and
// the test that scripts the pointer and the keys and checks the frame. The program runs one of two
// desks:
//   "editor": the line editor attached to the viewport and listening to it, drawing on a plane
//             facing the camera, the content of a node under the scene root (the viewport in
//             Selection mode, so that a click reaches the active line's own picking);
//   "tool":   the lines factory connected to the viewport (Creation mode) with one of its creation
//             tools active, whose curve is the content of a node under the scene root;
// the keys the program answers, and the lines it logs.
#include <optional>
#include <string>
#include <vector>

#include "CurveDeskLayout.h"
#include "Math/Point.h"

namespace Mirevo::DrawDeskTesting {

using CurveDeskTesting::CPixelPoint;

// ==== Settings ====
// DRAW_DESK names the desk ("editor" when unset); DRAW_DESK_LINE_KIND is the editor's line kind (0
// when unset); DRAW_DESK_TOOL the index of the creation tool made active (0 when unset).
inline constexpr char kDeskSetting[] = "DRAW_DESK";
inline constexpr char kEditorDesk[] = "editor";
inline constexpr char kToolDesk[] = "tool";
inline constexpr char kLineKindSetting[] = "DRAW_DESK_LINE_KIND";
inline constexpr char kToolSetting[] = "DRAW_DESK_TOOL";

inline constexpr char kCreationTools[] = "LineCreationTools";
inline constexpr char kPolylineTool[] = "3DPolylineCreationTool";
inline constexpr char kAutoSplineTool[] = "3DAutoSplineCreationTool";
inline constexpr char kRectangleTool[] = "3DRectangleCrationTool";

// ==== The editor's keys ====
// By the input script's names for them (XTest's are the same): 3 and 4 set the editor's edition
// mode, N adds the added line to the drawn lines, A activates drawn line 0, X removes drawn line 0.
inline constexpr char kDrawModeKey[] = "3";
inline constexpr char kInsertModeKey[] = "4";
inline constexpr char kAddLineKey[] = "N";
inline constexpr char kActivateKey[] = "A";
inline constexpr char kRemoveKey[] = "X";

// The line N adds: a closed triangle in world space, lower left, in front of the camera.
std::vector<Varnoth::Math::CPoint3f> AddedLinePoints();

// ==== What the program logs ====
// "line 0 polyline closed 1 points 1,2 3,4 in frame 7" and "line 0 middles 2,3": a line's kind, its
// closed flag, where its points project and where it passes halfway through each segment. The
// editor's drawn lines are "line I", the line it shows "shown"; the creation tool's curve "curve".
std::string ShapeLine(const std::string& name, const char* kind, bool closed, const std::vector<CPixelPoint>& points,
                      long frame);
std::string ShapeMiddlesLine(const std::string& name, const std::vector<CPixelPoint>& middles);

struct CLoggedShape {
  std::string kind;
  bool closed = false;
  std::vector<CPixelPoint> points;
  std::vector<CPixelPoint> middles;
};
// The shape as the last lines logged under that name give it.
std::optional<CLoggedShape> LastShape(const std::vector<std::string>& log, const std::string& name);
// Every point list logged under that name, in order.
std::vector<std::vector<CPixelPoint>> ShapePointsLogged(const std::vector<std::string>& log, const std::string& name);

// "lines 2 active 1": the editor's drawn lines and the index of the active one (-1 for none).
std::string LinesLine(unsigned count, int active);
// "FinishUpdate 3DPolylineCreationTool curve 4 polyline 4 closed 1": a creation tool's record.
std::string FinishLine(const std::string& toolName, unsigned curvePoints, unsigned polylinePoints, bool closed);
// "Data.fWidth 2.000 Data.fHeight 1.000": the rectangle tool's two sizes.
std::string SizeLine(float width, float height);
bool SizeOfLine(const std::string& line, float& width, float& height);

}  // namespace Mirevo::DrawDeskTesting
