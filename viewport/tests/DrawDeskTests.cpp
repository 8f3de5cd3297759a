// New lines drawn in the real program: a stand-in root of a run tree of the test's own loads the
// shipped tools kernel and the desk's viewport, then attaches the line editor to the viewport or
// connects the lines factory to it with a creation tool active (tests/drawdesk/). The program logs
// the editor's notifications and lines, the tool's "FinishUpdate" records and curve, and where the
// lines project. Without a display the input script acts at known frames and a named frame is
// saved; on a desktop (a virtual X server) real pointer moves, presses and keys go through XTest,
// and each step waits on what the program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CurveDeskRun.h"
#include "DesktopRun.h"
#include "DrawDeskLayout.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::CurveDeskTesting;
using namespace Mirevo::DrawDeskTesting;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr char kRoot[] = "DrawDeskRoot";
// Where the pointer goes before the shot, so that its cursor covers nothing checked.
constexpr CPixelPoint kAway{980, 40};

// The places the tests click, far apart (no two make a double click), and a place next to A, within
// the camera's hit tolerance of it on screen.
constexpr CPixelPoint kA{300, 250};
constexpr CPixelPoint kB{560, 220};
constexpr CPixelPoint kC{620, 470};
constexpr CPixelPoint kD{380, 540};
constexpr CPixelPoint kNearA{302, 251};

std::map<std::string, std::string> EditorSettings(int lineKind = 0) {
  return {{kDeskSetting, kEditorDesk}, {kLineKindSetting, std::to_string(lineKind)}};
}
std::map<std::string, std::string> ToolSettings(int tool) {
  return {{kDeskSetting, kToolDesk}, {kToolSetting, std::to_string(tool)}};
}

struct DrawRun : ScriptedRun {
  std::vector<std::string> Lines(const std::string& prefix) const { return LinesStartingWith(Log(), prefix); }
  CLoggedShape Shape(const std::string& name) const { return LastShape(Log(), name).value_or(CLoggedShape{}); }
};

// The pointer ends away from what is checked unless it is to stay where the script left it.
DrawRun RunDesk(const std::string& artefact, const std::string& script, const std::map<std::string, std::string>& settings,
                bool pointerAway = true) {
  return {RunScripted(kRoot, artefact, script + (pointerAway ? MoveLine(20, kAway) : ""), settings)};
}

// ==== Script lines ====
std::string RightClickLines(int frame, const CPixelPoint& p) {
  return MoveLine(frame, p) + ButtonLine(frame + 1, true, "right") + ButtonLine(frame + 2, false, "right");
}
// Clicks at each place in turn from `frame`, three frames apart; the frame after the last.
std::string ClicksFrom(int& frame, const std::vector<CPixelPoint>& places) {
  std::string script;
  for (const CPixelPoint& p : places) {
    script += ClickLines(frame, p);
    frame += 3;
  }
  return script;
}
// Clicks at the places, moves the pointer to `end` and lets the right button go there.
std::string DrawnLine(const std::vector<CPixelPoint>& places, const CPixelPoint& end, int frame = 3) {
  std::string script = ClicksFrom(frame, places);
  return script + MoveLine(frame, end) + RightClickLines(frame + 1, end);
}

// ==== Checks ====
bool Close(const CPixelPoint& a, const CPixelPoint& b, int within = 1) {
  return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within;
}
void ExpectPointsAt(const std::vector<CPixelPoint>& shown, const std::vector<CPixelPoint>& expected, const std::string& what,
                    int within = 1) {
  ASSERT_EQ(shown.size(), expected.size()) << what;
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_TRUE(Close(shown[i], expected[i], within)) << what << " point " << i << " " << At(shown[i]) << ", not " << At(expected[i]);
}
// Points closer than this on screen are one place: no line shows between them, and their sprites
// overlap.
constexpr int kShortest = 12;

// The white line passes through the middle of every segment, the closing one included.
void ExpectLineDrawn(const CImage& image, const CLoggedShape& shape, const std::string& what) {
  for (std::size_t s = 0; s < shape.middles.size() && s + 1 < shape.points.size(); ++s) {
    if (Close(shape.points[s], shape.points[s + 1], kShortest)) continue;
    EXPECT_TRUE(AroundHolds(image, shape.middles[s], kLine)) << what << " " << At(shape.middles[s]);
  }
  if (shape.closed && shape.points.size() > 2) {
    const CPixelPoint closing = Midway(shape.points.back(), shape.points.front());
    EXPECT_TRUE(AroundHolds(image, closing, kLine)) << what << ", closing segment " << At(closing);
  }
}

// ==== The editor: drawing ====
// The first click of a line makes two points at the click; moving the pointer moves only the second,
// which the frame shows as a line from the click to the pointer, with no line stored yet.
TEST(DrawDeskRun, EditorFirstClickMakesTwoPointsAndTheSecondFollowsThePointer) {
  const DrawRun run =
      RunDesk("DrawEditorFollow.png", ClickLines(3, kA) + MoveLine(7, kB) + MoveLine(9, kC), EditorSettings(), false);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains("editor attached, line kind 0"));
  EXPECT_THAT(run.Log(), Contains("viewport mode 4"));

  std::vector<std::vector<CPixelPoint>> shown = ShapePointsLogged(run.Log(), "shown");
  std::erase_if(shown, [](const std::vector<CPixelPoint>& points) { return points.empty(); });
  ASSERT_THAT(shown, Not(IsEmpty()));
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(shown.front(), {kA, kA}, "after the first press"));
  const CLoggedShape last = run.Shape("shown");
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(last.points, {kA, kC}, "after the moves"));
  EXPECT_THAT(run.Lines("notified"), IsEmpty());
  EXPECT_THAT(run.Lines("lines "), Not(Contains(::testing::StartsWith("lines 1"))));
  ExpectLineDrawn(run.image, last, "the line being drawn");
}

// How a right release finishes a line: each click fixes the moving end; the moving end is dropped;
// ended on the first point (by the moving end, or by the last click, whose duplicate goes too) the
// line closes; a line of two clicks whose second lies on the first keeps both points, open; a single
// click keeps its two points. Each finished line is stored, active and shown white with its control
// points, and "END_LINE" is sent.
struct FinishCase {
  const char* name;
  std::string script;
  std::vector<CPixelPoint> points;
  bool closed;
};
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class DrawDeskEditorFinishRun : public ::testing::TestWithParam<FinishCase> {};

TEST_P(DrawDeskEditorFinishRun, ARightReleaseFinishesTheLine) {
  const FinishCase& c = GetParam();
  const DrawRun run = RunDesk(std::string("DrawEditorFinish_") + c.name + ".png", c.script, EditorSettings());
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("notified"), ::testing::ElementsAre("notified END_LINE"));
  EXPECT_EQ(run.Lines("lines ").back(), LinesLine(1, 0));
  EXPECT_THAT(run.Lines("active line mode"), ::testing::ElementsAre("active line mode none", "active line mode 1"));
  const CLoggedShape line = run.Shape("line 0");
  EXPECT_EQ(line.kind, "polyline");
  EXPECT_EQ(line.closed, c.closed);
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(line.points, c.points, "the stored line"));
  const CLoggedShape shown = run.Shape("shown");
  EXPECT_EQ(shown.points, line.points) << "the finished line is shown";
  ExpectLineDrawn(run.image, shown, "the finished line");
  for (const CPixelPoint& p : shown.points) {
    const auto samePlace = [&p](const CPixelPoint& other) { return !(other == p) && Close(other, p, kShortest); };
    if (std::none_of(shown.points.begin(), shown.points.end(), samePlace)) ExpectSprite(run.image, p, kGreen, "a control point in mode 1");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, DrawDeskEditorFinishRun,
    ::testing::Values(FinishCase{"Open", DrawnLine({kA, kB, kC}, kD), {kA, kB, kC}, false},
                      FinishCase{"MovingEndOnTheFirstPoint", DrawnLine({kA, kB, kC}, kNearA), {kA, kB, kC}, true},
                      FinishCase{"LastClickOnTheFirstPoint", DrawnLine({kA, kB, kC, kNearA}, kD), {kA, kB, kC}, true},
                      FinishCase{"TwoClicksTheSecondOnTheFirst", DrawnLine({kA, kNearA}, kD), {kA, kNearA}, false},
                      FinishCase{"OneClick", DrawnLine({kA}, kD), {kA, kD}, false}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

// Line kind 1 draws auto splines: the knots where the clicks were, the curve through them bending
// away from the straight segments.
TEST(DrawDeskRun, EditorLineKindOneDrawsAutoSplines) {
  const DrawRun run = RunDesk("DrawEditorSpline.png", DrawnLine({kA, kB, kC}, kD), EditorSettings(1));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("notified"), ::testing::ElementsAre("notified END_LINE"));
  const CLoggedShape line = run.Shape("line 0");
  EXPECT_EQ(line.kind, "spline");
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(line.points, {kA, kB, kC}, "the knots"));
  const CLoggedShape shown = run.Shape("shown");
  ASSERT_THAT(shown.middles, SizeIs(2));
  EXPECT_FALSE(Close(shown.middles[1], Midway(kB, kC), 3)) << "the spline bends " << At(shown.middles[1]);
  ExpectLineDrawn(run.image, shown, "the spline");
}

// Line kind 2 makes no curve: the clicks and the right release draw, store and send nothing.
TEST(DrawDeskRun, EditorLineKindTwoDrawsNothing) {
  const DrawRun run = RunDesk("DrawEditorKindTwo.png", DrawnLine({kA, kB, kC}, kD), EditorSettings(2));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Log(), Contains("after VRightUp"));
  EXPECT_THAT(run.Lines("notified"), IsEmpty());
  EXPECT_THAT(run.Lines("lines "), ::testing::ElementsAre(LinesLine(0, -1)));
  EXPECT_THAT(run.Shape("shown").points, IsEmpty());
  for (const CPixelPoint& p : {Midway(kA, kB), Midway(kB, kC)}) ExpectBackground(run.image, p, "nothing drawn");
}

// ==== The editor: the active line ====
// In edition mode 4 a click on the active line inserts a point there through the line's own picking;
// the line's "InsertPoint" reaches the editor's listeners and the editor goes to mode 2.
TEST(DrawDeskRun, EditorModeFourClickInsertsIntoTheActiveLine) {
  const CPixelPoint onLine = Midway(kA, kB);
  const std::string script = DrawnLine({kA, kB, kC}, kD) + KeyLines(14, kInsertModeKey) + ClickLines(15, onLine);
  const DrawRun run = RunDesk("DrawEditorInsert.png", script, EditorSettings());
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  const std::vector<std::string> notified = run.Lines("notified");
  ASSERT_THAT(notified, Not(IsEmpty()));
  EXPECT_EQ(notified.front(), "notified END_LINE");
  EXPECT_THAT(notified, Contains("notified InsertPoint 0=0")) << "the polyline names the segment hit";
  EXPECT_THAT(run.Lines("edition mode"), ::testing::ElementsAre("edition mode 3", "edition mode 4", "edition mode 2"));
  EXPECT_THAT(run.Lines("active line mode"),
              ::testing::ElementsAre("active line mode none", "active line mode 1", "active line mode 4", "active line mode 2"));
  const CLoggedShape line = run.Shape("line 0");
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(line.points, {kA, onLine, kB, kC}, "the line with the new point", 2));
  const CLoggedShape shown = run.Shape("shown");
  EXPECT_EQ(shown.points, line.points);
  ExpectLineDrawn(run.image, shown, "the line with the new point");
  ExpectSprite(run.image, shown.points[1], kRed, "the new point, selected by the same press in mode 2");
  for (std::size_t i : {0, 2, 3}) ExpectSprite(run.image, shown.points[i], kGreen, "a point not pressed");
}

// AddDrawnLine stores a line and makes it active; ActivateLine makes a stored line active again;
// RemoveDrawnLine takes a line out, ending it when it was active. The editor shows the active line
// alone (nothing when none is).
struct ActiveCase {
  const char* name;
  std::string keys;
  std::string lines;
  bool drawnShown;  // the drawn line is shown, else the added one or (no line left active) none
  bool addedShown;
};
void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.name; }

class DrawDeskEditorActiveRun : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(DrawDeskEditorActiveRun, TheActiveLineIsTheOneShown) {
  const ActiveCase& c = GetParam();
  std::string script = DrawnLine({kA, kB, kC}, kD);
  int frame = 14;
  for (char key : c.keys) script += KeyLines(frame++, std::string(1, key));
  const DrawRun run = RunDesk(std::string("DrawEditorActive_") + c.name + ".png", script, EditorSettings());
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_EQ(run.Lines("lines ").back(), c.lines);
  const CLoggedShape shown = run.Shape("shown");
  std::vector<CPixelPoint> added;
  for (const auto& point : AddedLinePoints()) added.push_back(PixelOfWorld(point));
  if (c.drawnShown) {
    ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(shown.points, {kA, kB, kC}, "the drawn line"));
  }
  if (c.addedShown) {
    ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(shown.points, added, "the added line"));
    EXPECT_TRUE(shown.closed);
  }
  if (!c.drawnShown && !c.addedShown) {
    EXPECT_THAT(shown.points, IsEmpty());
  }
  ExpectLineDrawn(run.image, shown, "the active line");
  if (!c.drawnShown) ExpectBackground(run.image, Midway(kA, kB), "the drawn line, not shown");
  if (!c.addedShown) ExpectBackground(run.image, Midway(added[0], added[1]), "the added line, not shown");
}

INSTANTIATE_TEST_SUITE_P(Editor, DrawDeskEditorActiveRun,
                         ::testing::Values(ActiveCase{"Added", kAddLineKey, LinesLine(2, 1), false, true},
                                           ActiveCase{"AddedThenLineZero", std::string(kAddLineKey) + kActivateKey,
                                                      LinesLine(2, 0), true, false},
                                           ActiveCase{"ActiveRemoved", kRemoveKey, LinesLine(0, -1), false, false},
                                           ActiveCase{"OtherRemoved", std::string(kAddLineKey) + kRemoveKey,
                                                      LinesLine(1, 0), false, true}),
                         [](const ::testing::TestParamInfo<ActiveCase>& info) { return std::string(info.param.name); });

// ==== The creation tools ====
// The tool chosen by index among the lines factory's creation tools, and the edition tool it hands
// out (from the tools kernel).
struct ToolCase {
  int index;
  const char* name;
  int order;
  const char* editionTool;
};
const ToolCase kPolyline{0, kPolylineTool, 100, "3DPolylineEditionTool"};
const ToolCase kAutoSpline{1, kAutoSplineTool, 200, "3DAutoSplineEditionTool"};
const ToolCase kRectangle{2, kRectangleTool, 300, "3DPolylineEditionTool"};

void ExpectTool(const DrawRun& run, const ToolCase& tool) {
  EXPECT_THAT(run.Log(), Contains("viewport mode 7"));
  EXPECT_THAT(run.Log(), Contains(std::string("tool ") + tool.name + " order " + std::to_string(tool.order)));
  EXPECT_THAT(run.Log(), Contains(std::string("edition tool ") + tool.editionTool));
}

// The polyline and auto-spline tools: clicks place points, a right release finishes with
// "FinishUpdate" (the curve, the polyline, the tool's name), the moving end dropped; ending on the
// first point closes the curve; one press and a right release notify nothing and leave two equal
// points.
struct ToolFinishCase {
  const char* name;
  ToolCase tool;
  std::string script;
  std::vector<CPixelPoint> points;
  bool closed;
  std::vector<std::string> finish;
};
void PrintTo(const ToolFinishCase& c, std::ostream* os) { *os << c.name; }

class DrawDeskToolFinishRun : public ::testing::TestWithParam<ToolFinishCase> {};

TEST_P(DrawDeskToolFinishRun, ClicksAndARightReleaseDrawTheCurve) {
  const ToolFinishCase& c = GetParam();
  const DrawRun run = RunDesk(std::string("DrawTool_") + c.name + ".png", c.script, ToolSettings(c.tool.index));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  ExpectTool(run, c.tool);

  EXPECT_EQ(run.Lines("FinishUpdate"), c.finish);
  const CLoggedShape curve = run.Shape("curve");
  EXPECT_EQ(curve.kind, c.tool.index == kAutoSpline.index ? "spline" : "polyline");
  EXPECT_EQ(curve.closed, c.closed);
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(curve.points, c.points, "the curve"));
  ExpectLineDrawn(run.image, curve, "the curve");
}

INSTANTIATE_TEST_SUITE_P(
    Tools, DrawDeskToolFinishRun,
    ::testing::Values(
        ToolFinishCase{"PolylineOpen", kPolyline, DrawnLine({kA, kB, kC}, kD), {kA, kB, kC}, false,
                       {FinishLine(kPolylineTool, 3, 3, false)}},
        ToolFinishCase{"PolylineFirstPointClickedAgain", kPolyline, DrawnLine({kA, kB, kC, kNearA}, kD), {kA, kB, kC}, true,
                       {FinishLine(kPolylineTool, 3, 3, true)}},
        ToolFinishCase{"PolylineMovingEndOnTheFirstPoint", kPolyline, DrawnLine({kA, kB, kC}, kNearA), {kA, kB, kC}, true,
                       {FinishLine(kPolylineTool, 3, 3, true)}},
        ToolFinishCase{"PolylineOnePress", kPolyline, ClickLines(3, kA) + RightClickLines(6, kA), {kA, kA}, false, {}},
        // 3 open knots sampled 8 times a segment: 8 + 8 + 1 points.
        ToolFinishCase{"AutoSplineOpen", kAutoSpline, DrawnLine({kA, kB, kC}, kD), {kA, kB, kC}, false,
                       {FinishLine(kAutoSplineTool, 3, 17, false)}}),
    [](const ::testing::TestParamInfo<ToolFinishCase>& info) { return std::string(info.param.name); });

// The auto-spline tool's first press makes two equal knots: the spline between them stays at the
// press, no point goes astray.
TEST(DrawDeskRun, AutoSplineToolFirstPressMakesTwoEqualKnotsAtThePress) {
  const DrawRun run = RunDesk("DrawToolSplineFirstPress.png", ClickLines(3, kA), ToolSettings(kAutoSpline.index), false);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  const CLoggedShape curve = run.Shape("curve");
  EXPECT_EQ(curve.kind, "spline");
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(curve.points, {kA, kA}, "the two knots"));
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(curve.middles, {kA}, "the spline between them"));
  EXPECT_THAT(run.Lines("FinishUpdate"), IsEmpty());
}

// The rectangle tool: a drag from a corner builds four points along the side and up vectors with
// signed width and height; "Data.fWidth" and "Data.fHeight" hold their sizes; a right release
// notifies. A drag to -2 along the side and +1 along the up vector gives (0,0,0), -2s, -2s + u, u.
TEST(DrawDeskRun, RectangleToolDragBuildsTheRectangleAndARightReleaseNotifies) {
  const CPixelPoint corner = PixelOfWorld({0, 0, 0});
  const CPixelPoint opposite = PixelOfWorld({-2, 1, 0});
  const std::string script = MoveLine(3, corner) + ButtonLine(4, true) + MoveLine(5, Midway(corner, opposite)) +
                             MoveLine(6, opposite) + ButtonLine(7, false) + RightClickLines(8, opposite);
  const DrawRun run = RunDesk("DrawToolRectangle.png", script, ToolSettings(kRectangle.index));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  ExpectTool(run, kRectangle);

  EXPECT_THAT(run.Lines("FinishUpdate"), ::testing::ElementsAre(FinishLine(kRectangleTool, 4, 4, true)));
  const CLoggedShape curve = run.Shape("curve");
  EXPECT_TRUE(curve.closed);
  ASSERT_NO_FATAL_FAILURE(ExpectPointsAt(curve.points, {corner, PixelOfWorld({-2, 0, 0}), opposite, PixelOfWorld({0, 1, 0})},
                                         "the rectangle"));
  float width = 0, height = 0;
  ASSERT_TRUE(SizeOfLine(run.Lines("Data.fWidth").back(), width, height)) << run.Lines("Data.fWidth").back();
  EXPECT_NEAR(width, 2.0f, 0.01f);
  EXPECT_NEAR(height, 1.0f, 0.01f);
  ExpectLineDrawn(run.image, curve, "the rectangle");
  ExpectBackground(run.image, Midway(corner, opposite), "inside the rectangle");
}

// A right release on the rectangle tool notifies even without a drag (the curve still empty).
TEST(DrawDeskRun, RectangleToolRightReleaseWithoutADragNotifies) {
  const DrawRun run = RunDesk("DrawToolRectangleNoDrag.png", RightClickLines(3, kA), ToolSettings(kRectangle.index));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Lines("FinishUpdate"), ::testing::ElementsAre(FinishLine(kRectangleTool, 0, 0, false)));
}

// ==== On a desktop ====
// The real road from X events through the window layer to the viewport and its listener (the
// editor) or the lines factory and the tool. Each action marks the log; the checks look at what
// came after it.
class DrawDesktop : public CRunTreeDesktopTest {
protected:
  bool Start(const std::map<std::string, std::string>& settings) {
    PrepareTree(tree, kRoot);
    std::map<std::string, std::string> environment{{"VARNOTH_FRAME_MS", "20"}};
    environment.insert(settings.begin(), settings.end());
    launcher = tree.Launch(environment);
    window = WindowOf(tree);
    if (window == 0) return false;
    x.Focus(window);
    MoveTo(kAway);
    return true;
  }

  // The desktop's key symbol is the lower-case letter.
  void Key(const char* name) {
    Mark();
    x.TapKey(std::string(1, static_cast<char>(std::tolower(name[0]))).c_str());
  }
  // Each click once the program has had its release.
  void ClickEach(const std::vector<CPixelPoint>& places) {
    for (const CPixelPoint& p : places) {
      Click(p);
      Await("after VLeftUp");
      pointer = p;
    }
  }
  // Once the program has had the move (a pointer put where it is moves nothing).
  void MoveOnTo(const CPixelPoint& p) {
    if (p == pointer) return;
    MoveTo(p);
    Await("after VMouseMove");
    pointer = p;
  }
  void RightClick(const CPixelPoint& p) {
    MoveTo(p);
    x.PressButton(3);
    x.ReleaseButton(3);
  }
  // The clicks, the pointer to `end` and the right button let go there.
  void Draw(const std::vector<CPixelPoint>& places, const CPixelPoint& end) {
    ClickEach(places);
    MoveOnTo(end);
    RightClick(end);
  }
  CLoggedShape Shape(const std::string& name) const { return LastShape(tree.Log(), name).value_or(CLoggedShape{}); }

  CPixelPoint pointer = kAway;
};

// The editor: a first click making two points of which a move moves the second, a line closed by
// its moving end on the first point, then a click in mode 4 inserting a point, then a line added,
// line 0 activated and removed.
TEST_F(DrawDesktop, EditorDrawsInsertsAndKeepsItsLines) {
  ASSERT_TRUE(Start(EditorSettings()));

  ClickEach({kA});
  EXPECT_NO_FATAL_FAILURE(ExpectPointsAt(Shape("shown").points, {kA, kA}, "the first click"));
  MoveOnTo(kD);
  EXPECT_NO_FATAL_FAILURE(ExpectPointsAt(Shape("shown").points, {kA, kD}, "the second point following"));
  Draw({kB, kC}, kNearA);
  EXPECT_EQ(Await("notified"), "notified END_LINE");
  EXPECT_EQ(Await("lines "), LinesLine(1, 0));
  CLoggedShape line = Shape("line 0");
  EXPECT_TRUE(line.closed);
  EXPECT_NO_FATAL_FAILURE(ExpectPointsAt(line.points, {kA, kB, kC}, "the closed line"));

  Key(kInsertModeKey);
  EXPECT_EQ(Await("edition mode"), "edition mode 4");
  Click(Midway(kB, kC));
  EXPECT_EQ(Await("notified InsertPoint"), "notified InsertPoint 1=1");
  EXPECT_EQ(Await("edition mode"), "edition mode 2");
  EXPECT_THAT(Shape("line 0").points, SizeIs(4));

  Key(kAddLineKey);
  EXPECT_EQ(Await("lines "), LinesLine(2, 1));
  Key(kActivateKey);
  EXPECT_EQ(Await("lines "), LinesLine(2, 0));
  Key(kRemoveKey);
  EXPECT_EQ(Await("lines "), LinesLine(1, -1));
  End();
}

// The editor's line kinds: 1 stores an auto spline; 2 draws, stores and sends nothing.
TEST_F(DrawDesktop, EditorLineKindOneDrawsASpline) {
  ASSERT_TRUE(Start(EditorSettings(1)));
  Draw({kA, kB, kC}, kD);
  EXPECT_EQ(Await("notified"), "notified END_LINE");
  EXPECT_EQ(Shape("line 0").kind, "spline");
  End();
}

TEST_F(DrawDesktop, EditorLineKindTwoDrawsNothing) {
  ASSERT_TRUE(Start(EditorSettings(2)));
  Draw({kA, kB, kC}, kD);
  Await("after VRightUp");
  EXPECT_THAT(Since(0, "notified"), IsEmpty());
  EXPECT_THAT(Shape("shown").points, IsEmpty());
  End();
}

// The creation tools, each in its own program: the tool the index chose and the edition tool it
// hands out, the first click's two points at the press, what "FinishUpdate" reports after the real
// clicks and the right release, and the curve's points then.
struct DesktopToolCase {
  const char* name;
  ToolCase tool;
  std::vector<CPixelPoint> clicks;
  CPixelPoint end;
  std::string finish;  // empty: nothing is reported
  std::vector<CPixelPoint> points;
};
void PrintTo(const DesktopToolCase& c, std::ostream* os) { *os << c.name; }

class DrawDesktopTool : public DrawDesktop, public ::testing::WithParamInterface<DesktopToolCase> {};

TEST_P(DrawDesktopTool, ClicksAndARightReleaseReachTheTool) {
  const DesktopToolCase& c = GetParam();
  ASSERT_TRUE(Start(ToolSettings(c.tool.index)));
  EXPECT_THAT(tree.Log(), Contains(std::string("tool ") + c.tool.name + " order " + std::to_string(c.tool.order)));
  EXPECT_THAT(tree.Log(), Contains(std::string("edition tool ") + c.tool.editionTool));
  if (!c.clicks.empty()) {
    ClickEach({c.clicks.front()});
    const CLoggedShape first = Shape("curve");
    EXPECT_NO_FATAL_FAILURE(ExpectPointsAt(first.points, {c.clicks.front(), c.clicks.front()}, "the first click's points"));
    EXPECT_NO_FATAL_FAILURE(ExpectPointsAt(first.middles, {c.clicks.front()}, "the curve between them"));
  }
  Draw(c.clicks.empty() ? c.clicks : std::vector<CPixelPoint>(c.clicks.begin() + 1, c.clicks.end()), c.end);
  if (c.finish.empty()) {
    Await("after VRightUp");
    EXPECT_THAT(Since(0, "FinishUpdate"), IsEmpty());
  } else {
    EXPECT_EQ(Await("FinishUpdate"), c.finish);
  }
  EXPECT_NO_FATAL_FAILURE(ExpectPointsAt(Shape("curve").points, c.points, "the curve"));
  End();
}

INSTANTIATE_TEST_SUITE_P(
    Tools, DrawDesktopTool,
    ::testing::Values(DesktopToolCase{"PolylineClosedOnTheFirstPoint", kPolyline, {kA, kB, kC, kNearA}, kD,
                                      FinishLine(kPolylineTool, 3, 3, true), {kA, kB, kC}},
                      DesktopToolCase{"PolylineOnePress", kPolyline, {kA}, kA, "", {kA, kA}},
                      DesktopToolCase{"AutoSpline", kAutoSpline, {kA, kB, kC}, kD, FinishLine(kAutoSplineTool, 3, 17, false),
                                      {kA, kB, kC}},
                      DesktopToolCase{"RectangleWithoutADrag", kRectangle, {}, kA, FinishLine(kRectangleTool, 0, 0, false), {}}),
    [](const ::testing::TestParamInfo<DesktopToolCase>& info) { return std::string(info.param.name); });

// The rectangle tool dragged by the real pointer: the rectangle's sizes and its notification.
TEST_F(DrawDesktop, RectangleToolDragReachesTheTool) {
  ASSERT_TRUE(Start(ToolSettings(kRectangle.index)));
  const CPixelPoint corner = PixelOfWorld({0, 0, 0});
  const CPixelPoint opposite = PixelOfWorld({-2, 1, 0});
  Drag(std::vector<CPixelPoint>{corner, Midway(corner, opposite), opposite}, "after VLeftDown", "after VMouseMove");
  Await("after VLeftUp");
  RightClick(opposite);
  EXPECT_EQ(Await("FinishUpdate"), FinishLine(kRectangleTool, 4, 4, true));
  float width = 0, height = 0;
  const std::vector<std::string> sizes = Since(0, "Data.fWidth");
  ASSERT_THAT(sizes, Not(IsEmpty()));
  ASSERT_TRUE(SizeOfLine(sizes.back(), width, height));
  EXPECT_NEAR(width, 2.0f, 0.01f);
  EXPECT_NEAR(height, 1.0f, 0.01f);
  End();
}

}  // namespace
