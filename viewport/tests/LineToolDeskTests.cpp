// The line edition tools in the real program, as the garment plug-in will use them: a stand-in root
// of a run tree of the test's own loads the shipped tools kernel and the desk's viewport (in
// Creation mode), connects the lines factory to the viewport's notifier, makes the named tool
// active and puts it in the place of a curve in a turned node (tests/linetooldesk/). Keys set the
// tool's mode and finish it. The program logs the tool's slots, where the curve's points project,
// what the node holds, the modes, the selector's hovered segment and the cursors. Without a display
// the input script acts at known frames and a named frame is saved; on a desktop (a virtual X
// server) real pointer moves, presses and keys go through XTest, and each step waits on what the
// program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "CurveDeskRun.h"
#include "DesktopRun.h"
#include "LineToolDeskLayout.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::CurveDeskTesting;
using namespace Mirevo::LineToolDeskTesting;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr char kRoot[] = "LineToolDeskRoot";
// Where the pointer goes before the shot, so that its cursor covers nothing checked.
constexpr CPixelPoint kAway{900, 100};

struct ToolRun : ScriptedRun {
  // The points' pixels as last logged: the script is over well before the saved frame.
  std::vector<CPixelPoint> Shown() const {
    return PixelsInFrame(run.log, std::numeric_limits<long>::max()).value_or(std::vector<CPixelPoint>{});
  }
  std::vector<std::string> Lines(const std::string& prefix) const { return LinesStartingWith(Log(), prefix); }
  // The same, after the first line `marker`.
  std::vector<std::string> LinesAfter(const std::string& marker, const std::string& prefix) const {
    const auto found = std::find(Log().begin(), Log().end(), marker);
    return LinesStartingWith(std::vector<std::string>(found == Log().end() ? found : found + 1, Log().end()), prefix);
  }
};

std::map<std::string, std::string> Settings(const char* tool, EditedCurve curve) {
  return {{"LINE_TOOL_DESK_TOOL", tool}, {"LINE_TOOL_DESK_CURVE", EditedCurveName(curve)}};
}

ToolRun RunTool(const std::string& artefact, const std::string& script,
                const std::map<std::string, std::string>& settings = Settings(kPolylineTool, EditedCurve::Polyline)) {
  return {RunScripted(kRoot, artefact, script, settings)};
}

bool Close(const CPixelPoint& a, const CPixelPoint& b, int within = 2) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) <= within;
}

// The tools colour their control points opaque green; the curve's own are checked the curve
// desk's way.
void ExpectGreenPoint(const Mirevo::SceneTesting::CImage& image, const CPixelPoint& p, const std::string& what) {
  ExpectSprite(image, p, RgbOf(0xFF00FF00), what);
}
// Neither a green nor a red sprite: the clear colour, or a line passing there.
void ExpectNoPoint(const Mirevo::SceneTesting::CImage& image, const CPixelPoint& p, const std::string& what) {
  const Mirevo::SceneTesting::CRgb pixel = image.At(p.x, p.y);
  EXPECT_TRUE(Near(pixel, kBackground, 1) || Near(pixel, kLine, 1)) << what << " " << At(p) << ": " << pixel;
}

// ==== The tool in the curve's place ====
// Activated: the tool is the node's content, the curve hides its own control points (edition mode
// 0) and the tool draws them as green sprites where the turned node puts them, with the curve's
// white line between them; no rubber band without a press.
TEST(LineToolDeskRun, TheActiveToolDrawsTheCurveAndItsControlPointsInItsPlace) {
  const ToolRun run = RunTool("LineToolStill.png", MoveLine(3, kAway));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains("viewport mode 7"));
  EXPECT_THAT(run.Log(), Contains("tool 3DPolylineEditionTool active"));
  EXPECT_THAT(run.Log(), Contains("line selector found"));
  EXPECT_THAT(run.Lines("node holds"), ElementsAre("node holds tool"));
  EXPECT_THAT(run.Lines("edition mode"), ElementsAre("edition mode 0"));
  ASSERT_EQ(run.Shown(), BuiltPixels());
  for (const CPixelPoint& p : run.Shown()) ExpectGreenPoint(run.image, p, "a control point");
  const std::vector<CPixelPoint> points = run.Shown();
  EXPECT_TRUE(AroundHolds(run.image, Midway(points[0], points[1]), kLine)) << "the curve's line";
  ExpectBackground(run.image, Midway(points[1], points[3]), "where a rubber band would be");
  EXPECT_THAT(run.Lines("slot "), IsEmpty());
}

// ==== The polyline tool ====
// The polyline tool. A click on a point selects it (red) with "BeginUpdate" and "FinishUpdate"
// naming it; the private tool's "SelectionUpdate" is not passed on. In mode 2 a drag moves it on
// the node's plane with "Update" per move past the threshold; the line follows the point.
TEST(LineToolDeskRun, PolylineAClickSelectsAndADragInModeTwoMovesThePointAndItsLines) {
  const std::vector<CPixelPoint> built = BuiltPixels();
  const CPixelPoint target = Offset(built[1], -70, -60);
  const std::string script = ClickLines(3, built[1]) + KeyLines(6, ModeKey(2)) + MoveLine(7, built[1]) +
                             ButtonLine(8, true) + MoveLine(9, Offset(built[1], -3, -3)) +
                             MoveLine(10, Offset(built[1], -30, -25)) + MoveLine(11, target) + ButtonLine(12, false) +
                             MoveLine(13, kAway);
  const ToolRun run = RunTool("LineToolPolylineDrag.png", script);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("slot "), ElementsAre("slot BeginUpdate 1", "slot FinishUpdate 1", "slot BeginUpdate 1",
                                              "slot Update 1", "slot Update 1", "slot FinishUpdate 1"));
  EXPECT_THAT(run.Lines("tool mode"), ElementsAre("tool mode 1", "tool mode 2"));
  const std::vector<CPixelPoint> shown = run.Shown();
  ASSERT_THAT(shown, SizeIs(5));
  EXPECT_TRUE(Close(shown[1], target)) << "the point under the pointer " << At(shown[1]);
  ExpectSprite(run.image, shown[1], kRed, "the dragged point");
  ExpectBackground(run.image, built[1], "where the point was");
  for (int neighbour : {0, 2}) {
    const CPixelPoint half = Midway(shown[1], shown[static_cast<std::size_t>(neighbour)]);
    EXPECT_TRUE(AroundHolds(run.image, half, kLine)) << "the line to point " << neighbour << " follows " << At(half);
  }
}

// The rubber band around the two upper points (1 and 3), and what its release selects.
struct BandCorners {
  CPixelPoint from;
  CPixelPoint to;
};
BandCorners BandAroundUpperPoints() {
  const std::vector<CPixelPoint> built = BuiltPixels();
  return {Offset(built[1], -20, -78), Offset(built[3], 20, 78)};
}
// In mode 2, so that only the release reports the selection.
std::string BandLines(int frame, const BandCorners& band) {
  return KeyLines(frame - 1, ModeKey(2)) + MoveLine(frame, band.from) + ButtonLine(frame + 1, true) + MoveLine(frame + 2, Midway(band.from, band.to)) +
         MoveLine(frame + 3, band.to);
}

// While the button is held the band shows: its fill blended over the clear colour at its centre,
// its outline on its edges. Nothing of it is drawn before the press (the still frame above).
TEST(LineToolDeskRun, PolylineADragOnEmptySpaceDrawsTheRubberBand) {
  const BandCorners band = BandAroundUpperPoints();
  const ToolRun run = RunTool("LineToolBandHeld.png", BandLines(3, band));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  const CRgb fill = Blend(kBackground, RgbOf(0xFFFF2244), 0x20);
  const CRgb outline = Blend(kBackground, RgbOf(0xFFFFAA44), 0xA0);
  const CPixelPoint centre = Midway(band.from, band.to);
  EXPECT_TRUE(Near(run.image.At(centre.x, centre.y), fill, 2)) << "the fill " << At(centre) << ": " << run.image.At(centre.x, centre.y);
  for (const CPixelPoint& edge : {CPixelPoint{centre.x, band.from.y}, CPixelPoint{band.to.x, centre.y}}) {
    EXPECT_TRUE(AroundHolds(run.image, edge, outline)) << "the outline " << At(edge) << ": " << run.image.At(edge.x, edge.y);
  }
  EXPECT_THAT(run.Lines("slot "), IsEmpty()) << "a press off the points begins nothing";
}

// What a click or a band selects: a click on a point selects it; the band's release selects the
// points strictly inside it; a later plain click on empty space empties the selection again (its
// press, counted as Shift with no hits, still reports the selection it keeps until the release).
// The band's release reports twice: once for the selection by rectangle, once for the release.
struct SelectionCase {
  const char* name;
  std::string script;
  std::vector<std::size_t> red;
  std::vector<std::string> slots;
};

class LineToolDeskSelectionRun : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(LineToolDeskSelectionRun, ClicksAndTheBandSelect) {
  const SelectionCase& c = GetParam();
  const ToolRun run = RunTool(std::string("LineToolSelect_") + c.name + ".png", c.script + MoveLine(12, kAway));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_EQ(run.Lines("slot "), c.slots);
  const std::vector<CPixelPoint> shown = run.Shown();
  ASSERT_EQ(shown, BuiltPixels());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const bool red = std::find(c.red.begin(), c.red.end(), i) != c.red.end();
    if (red) ExpectSprite(run.image, shown[i], kRed, "point " + std::to_string(i));
    else ExpectGreenPoint(run.image, shown[i], "point " + std::to_string(i));
  }
}

const std::string kBandReleased = BandLines(3, BandAroundUpperPoints()) + ButtonLine(7, false);

INSTANTIATE_TEST_SUITE_P(
    Polyline, LineToolDeskSelectionRun,
    ::testing::Values(SelectionCase{"Click", ClickLines(3, BuiltPixels()[2]), {2}, {"slot BeginUpdate 2", "slot FinishUpdate 2"}},
                      SelectionCase{"Band", kBandReleased, {1, 3}, {"slot FinishUpdate 1 3", "slot FinishUpdate 1 3"}},
                      SelectionCase{"BandThenAClickOnEmptySpace", kBandReleased + ClickLines(8, Offset(BuiltPixels()[0], -100, 0)),
                                    {},
                                    {"slot FinishUpdate 1 3", "slot FinishUpdate 1 3", "slot BeginUpdate 1 3"}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// Mode 4: the selector follows the piece under the pointer; a press on it inserts a point there,
// the tool returns to mode 2 and the same press grabs the new point (red): a click leaves it at the
// press, a drag goes on and leaves it under the pointer.
class LineToolDeskInsertRun : public ::testing::TestWithParam<bool> {};

TEST_P(LineToolDeskInsertRun, APressInModeFourInsertsAPointAndGrabsIt) {
  const bool drag = GetParam();
  const std::vector<CPixelPoint> built = BuiltPixels();
  const CPixelPoint press = Midway(built[0], built[1]);
  const CPixelPoint target = drag ? Offset(press, -60, 20) : press;
  std::string script = KeyLines(3, ModeKey(4)) + MoveLine(4, Offset(press, 1, 0)) + MoveLine(5, press) + ButtonLine(6, true);
  if (drag) script += MoveLine(7, Offset(press, -3, 1)) + MoveLine(8, Offset(press, -30, 10)) + MoveLine(9, target);
  const ToolRun run = RunTool(std::string("LineToolInsert_") + (drag ? "Drag" : "Click") + ".png",
                              script + ButtonLine(10, false) + MoveLine(11, kAway));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("hovered"), Contains("hovered 0")) << "the piece from point 0 to point 1";
  EXPECT_THAT(run.Lines("tool mode"), ElementsAre("tool mode 1", "tool mode 4", "tool mode 2"));
  const std::vector<CPixelPoint> shown = run.Shown();
  ASSERT_THAT(shown, SizeIs(6));
  EXPECT_TRUE(Close(shown[1], target)) << "the new point " << At(shown[1]);
  EXPECT_EQ(shown[2], built[1]);
  ExpectSprite(run.image, shown[1], kRed, "the new point");
  EXPECT_EQ(run.Lines("slot BeginUpdate").front(), "slot BeginUpdate 1") << "the new point grabbed";
  if (drag) EXPECT_THAT(run.Lines("slot Update"), Contains("slot Update 1"));
}

INSTANTIATE_TEST_SUITE_P(Polyline, LineToolDeskInsertRun, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Drag" : "Click"); });

// Mode 4: a press on the line right next to a point (closer than half the hit size to the end of
// its piece) inserts nothing, and the tool stays in mode 4.
TEST(LineToolDeskRun, PolylineAPressNextToAPointInModeFourInsertsNothing) {
  const std::vector<CPixelPoint> built = BuiltPixels();
  const ToolRun run = RunTool("LineToolInsertNearEnd.png", KeyLines(3, ModeKey(4)) + ClickLines(4, Offset(built[1], 0, 1)) +
                                                               MoveLine(8, kAway));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("tool mode"), ElementsAre("tool mode 1", "tool mode 4"));
  EXPECT_THAT(run.Lines("hovered"), Contains("hovered 0")) << "the press was on the line";
  EXPECT_EQ(run.Shown(), built);
  EXPECT_THAT(run.Lines("slot "), IsEmpty());
}

// Mode 5: the points a band selects are deleted from the highest index as soon as it selects them
// (in mode 5 every selection by rectangle is reported), with "FinishUpdate" naming them, and the
// tool returns to mode 2; a band over every point leaves the first two.
struct DeleteCase {
  const char* name;
  CPixelPoint from;
  CPixelPoint to;
  std::vector<std::size_t> kept;
  const char* finish;
  bool keptSelected;  // still inside the band when it is let go, back in mode 2
};

class LineToolDeskDeleteRun : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(LineToolDeskDeleteRun, ModeFiveDeletesTheSelectedPointsNeverBelowTwo) {
  const DeleteCase& c = GetParam();
  const std::vector<CPixelPoint> built = BuiltPixels();
  const std::string script = KeyLines(3, ModeKey(5)) + MoveLine(4, c.from) + ButtonLine(5, true) + MoveLine(6, c.to) +
                             ButtonLine(7, false) + MoveLine(8, kAway);
  const ToolRun run = RunTool(std::string("LineToolDelete_") + c.name + ".png", script);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  ASSERT_THAT(run.Lines("slot FinishUpdate"), Not(IsEmpty()));
  EXPECT_EQ(run.Lines("slot FinishUpdate").front(), c.finish);
  EXPECT_THAT(run.Lines("tool mode"), ElementsAre("tool mode 1", "tool mode 5", "tool mode 2"));
  std::vector<CPixelPoint> kept;
  for (std::size_t i : c.kept) kept.push_back(built[i]);
  EXPECT_EQ(run.Shown(), kept);
  for (std::size_t i = 0; i < built.size(); ++i) {
    if (std::find(c.kept.begin(), c.kept.end(), i) == c.kept.end()) ExpectNoPoint(run.image, built[i], "deleted point " + std::to_string(i));
  }
  for (const CPixelPoint& p : kept) {
    if (c.keptSelected) ExpectSprite(run.image, p, kRed, "a point kept");
    else ExpectGreenPoint(run.image, p, "a point kept");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Polyline, LineToolDeskDeleteRun,
    ::testing::Values(DeleteCase{"Middle", Offset(BuiltPixels()[1], -10, -80), Offset(BuiltPixels()[3], 10, 140), {0, 4}, "slot FinishUpdate 1 2 3", false},
                      DeleteCase{"Every", Offset(BuiltPixels()[0], -20, 20), Offset(BuiltPixels()[4], 20, -90), {0, 1},
                                 "slot FinishUpdate 0 1 2 3 4", true}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// Finishing the tool through the factory gives the curve back to its node with its earlier
// edition mode: it draws its own control points again (none selected), and the mouse no longer
// reaches the tool. A second reset does nothing.
TEST(LineToolDeskRun, ResettingTheFactoryGivesTheCurveBackToItsNode) {
  const std::vector<CPixelPoint> built = BuiltPixels();
  const std::string script = ClickLines(3, built[2]) + KeyLines(6, kResetKey) + KeyLines(7, kResetKey) +
                             ClickLines(8, built[3]) + MoveLine(11, kAway);
  const ToolRun run = RunTool("LineToolReset.png", script);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("slot "), ElementsAre("slot BeginUpdate 2", "slot FinishUpdate 2")) << "nothing after the reset";
  EXPECT_THAT(run.Lines("tool reset"), SizeIs(2));
  EXPECT_THAT(run.Lines("node holds"), ElementsAre("node holds tool", "node holds curve"));
  EXPECT_THAT(run.Lines("edition mode"), ElementsAre("edition mode 0", "edition mode " + std::to_string(kEarlierEditionMode)));
  EXPECT_EQ(run.Shown(), built);
  ExpectSprite(run.image, built[2], kGreen, "the point the tool had selected");
}

// ==== The auto-spline tool ====
// The auto-spline tool on an auto spline. The presses on the curve go where the program logged
// that the curve as built passes halfway through its segments.
std::vector<CPixelPoint> SplineMiddles() {
  const ToolRun still = RunTool("LineToolSplineStill.png", "", Settings(kAutoSplineTool, EditedCurve::AutoSpline));
  return LoggedMiddles(still.Log());
}

// Mode 4: the cross cursor shows only while the pointer is over the curve; each move off it asks
// for the arrow.
TEST(LineToolDeskRun, AutoSplineModeFourShowsTheCrossOnlyOverTheCurve) {
  const std::vector<CPixelPoint> middles = SplineMiddles();
  ASSERT_THAT(middles, SizeIs(4));
  const std::string script = KeyLines(3, ModeKey(4)) + MoveLine(4, Offset(middles[1], 0, -40)) + MoveLine(5, middles[1]) +
                             MoveLine(6, Offset(middles[1], 0, -40)) + MoveLine(7, middles[3]) + MoveLine(8, kAway);
  const ToolRun run = RunTool("LineToolSplineCursor.png", script, Settings(kAutoSplineTool, EditedCurve::AutoSpline));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.LinesAfter("mode set 4", "cursor "),
              ElementsAre("cursor ArrowCursor", "cursor CrossCursor", "cursor ArrowCursor", "cursor CrossCursor",
                          "cursor ArrowCursor"));
  EXPECT_EQ(run.Shown(), BuiltPixels()) << "hovering inserts nothing";
}

// Mode 4: a press on the curve inserts a knot there after the segment hit and grabs it, so the drag
// goes on and the knot ends under the pointer; a press that misses the curve still returns the
// tool to mode 2 and inserts nothing, and its release, which no control point saw pressed, selects
// nothing by rectangle.
TEST(LineToolDeskRun, AutoSplineAPressInModeFourInsertsAKnotAndGrabsIt) {
  const std::vector<CPixelPoint> middles = SplineMiddles();
  ASSERT_THAT(middles, SizeIs(4));
  const CPixelPoint target = Offset(middles[1], 10, 60);
  const std::string script = KeyLines(3, ModeKey(4)) + MoveLine(4, middles[1]) + ButtonLine(5, true) +
                             MoveLine(6, Offset(middles[1], 1, 3)) + MoveLine(7, Offset(middles[1], 5, 30)) + MoveLine(8, target) +
                             ButtonLine(9, false) + KeyLines(10, ModeKey(4)) + ClickLines(11, kAway);
  const ToolRun run = RunTool("LineToolSplineInsert.png", script, Settings(kAutoSplineTool, EditedCurve::AutoSpline));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("tool mode"), ElementsAre("tool mode 1", "tool mode 4", "tool mode 2", "tool mode 4", "tool mode 2"));
  const std::vector<CPixelPoint> built = BuiltPixels();
  const std::vector<CPixelPoint> shown = run.Shown();
  ASSERT_THAT(shown, SizeIs(6)) << "one knot inserted, none by the press that missed";
  EXPECT_TRUE(Close(shown[2], target)) << "the new knot after segment 1, dragged on " << At(shown[2]);
  EXPECT_EQ(shown[1], built[1]);
  EXPECT_EQ(shown[3], built[2]);
  EXPECT_THAT(run.Lines("slot BeginUpdate"), ElementsAre("slot BeginUpdate 2")) << "the same press grabs the new knot";
  EXPECT_THAT(run.Lines("slot Update"), Contains("slot Update 2"));
  EXPECT_THAT(run.Lines("slot FinishUpdate"), ElementsAre("slot FinishUpdate 2"));
  for (int i : {4, 5}) ExpectGreenPoint(run.image, shown[i], "a knot the missed press's release left alone");
}

// Its SetKnotPoint changes nothing.
TEST(LineToolDeskRun, AutoSplineSetKnotPointChangesNothing) {
  const ToolRun run = RunTool("LineToolSplineKnot.png", KeyLines(3, kKnotKey) + MoveLine(4, kAway),
                              Settings(kAutoSplineTool, EditedCurve::AutoSpline));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains("knot set"));
  EXPECT_THAT(run.Lines("points "), SizeIs(1));
  EXPECT_EQ(run.Shown(), BuiltPixels());
}

// ==== The default tool ====
// The default tool on either curve: a click selects the point (red), with "SelectionUpdate" of its
// own once per changed list and "BeginUpdate" and "FinishUpdate" naming it. In mode 2 a press on
// another point and a move of a few pixels moves nothing (the first move only lowers the
// threshold); a drag moves the point on the node's plane with "Update" per move past the
// threshold, the curve's point follows and the sprite ends under the pointer.
class LineToolDeskDefaultRun : public ::testing::TestWithParam<EditedCurve> {};

TEST_P(LineToolDeskDefaultRun, AClickSelectsAndADragInModeTwoMovesThePoint) {
  const std::vector<CPixelPoint> built = BuiltPixels();
  const CPixelPoint target = Offset(built[2], 40, 90);
  const std::string script = ClickLines(3, built[2]) + KeyLines(6, ModeKey(2)) + MoveLine(7, built[4]) +
                             ButtonLine(8, true) + MoveLine(9, Offset(built[4], 2, 3)) + ButtonLine(10, false) +
                             MoveLine(11, built[2]) + ButtonLine(12, true) + MoveLine(13, Offset(built[2], 3, 5)) +
                             MoveLine(14, Offset(built[2], 20, 45)) + MoveLine(15, target) + ButtonLine(16, false) +
                             MoveLine(17, kAway);
  const ToolRun run = RunTool(std::string("LineToolDefaultDrag_") + EditedCurveName(GetParam()) + ".png", script,
                              Settings(kDefaultTool, GetParam()));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("slot "),
              ElementsAre("slot SelectionUpdate 2", "slot BeginUpdate 2", "slot FinishUpdate 2",  // the click
                          "slot SelectionUpdate 4", "slot BeginUpdate 4", "slot FinishUpdate 4",  // inside the threshold
                          "slot SelectionUpdate 2", "slot BeginUpdate 2", "slot Update 2", "slot Update 2",
                          "slot FinishUpdate 2"));
  const std::vector<CPixelPoint> shown = run.Shown();
  ASSERT_THAT(shown, SizeIs(5));
  EXPECT_TRUE(Close(shown[2], target)) << "the point under the pointer " << At(shown[2]);
  EXPECT_EQ(shown[4], built[4]) << "a move inside the threshold moves nothing";
  ExpectSprite(run.image, shown[2], kRed, "the dragged point");
  ExpectGreenPoint(run.image, shown[4], "the point pressed before");
  ExpectBackground(run.image, built[2], "where the point was");
}

INSTANTIATE_TEST_SUITE_P(EitherCurve, LineToolDeskDefaultRun, ::testing::Values(EditedCurve::Polyline, EditedCurve::AutoSpline),
                         [](const ::testing::TestParamInfo<EditedCurve>& info) { return std::string(EditedCurveName(info.param)); });

// ==== On a desktop ====
// On a desktop: the real road from X events through the window layer to the viewport, the lines
// factory and the tool. Each action marks the log; the checks look at what came after it.
class LineToolDesktop : public CRunTreeDesktopTest {
protected:
  bool Start(const std::map<std::string, std::string>& settings) {
    PrepareTree(tree, kRoot);
    std::map<std::string, std::string> environment{{"VARNOTH_FRAME_MS", "20"}};
    environment.insert(settings.begin(), settings.end());
    launcher = tree.Launch(environment);
    window = WindowOf(tree);
    if (window == 0) return false;
    if (WaitForLineStartingWith(tree, "middles", 0).empty()) return false;
    x.Focus(window);
    MoveTo(kEmpty);
    return true;
  }

  void Key(const char* symbol) {
    Mark();
    x.TapKey(symbol);
  }
  // A press at the path's start, a move to each of its later places once the program has seen the
  // last, and the release.
  void Drag(const std::vector<CPixelPoint>& path) { CRunTreeDesktopTest::Drag(path, "after VLeftDown", "after VMouseMove"); }
  // The points as the program last logged them: it does after each mouse event and key.
  std::vector<CPixelPoint> Shown() const {
    return PixelsInFrame(tree.Log(), std::numeric_limits<long>::max()).value_or(std::vector<CPixelPoint>{});
  }

  static constexpr CPixelPoint kEmpty{900, 100};
};

// The polyline tool: a click selects, a drag in mode 2 moves the point with "Update" and the band
// selects the points inside it at the release.
TEST_F(LineToolDesktop, PolylineClicksDragsAndTheBandReachTheTool) {
  ASSERT_TRUE(Start(Settings(kPolylineTool, EditedCurve::Polyline)));
  const std::vector<CPixelPoint> built = BuiltPixels();

  // A second press near the first and soon after is a double click, which is no press for the
  // viewport: the click and the drag are on different points.
  Click(built[3]);
  EXPECT_EQ(Await("slot FinishUpdate"), "slot FinishUpdate 3");
  EXPECT_THAT(Since("slot "), ElementsAre("slot BeginUpdate 3", "slot FinishUpdate 3"));

  Key("2");
  EXPECT_EQ(Await("tool mode"), "tool mode 2");
  const CPixelPoint target = Offset(built[1], -70, -60);
  const std::size_t beforeDrag = tree.Log().size();
  Drag({built[1], Offset(built[1], -3, -3), Offset(built[1], -30, -25), target});
  EXPECT_EQ(Await("slot FinishUpdate"), "slot FinishUpdate 1");
  EXPECT_THAT(Since(beforeDrag, "slot Update"), ElementsAre("slot Update 1", "slot Update 1"));
  const std::vector<CPixelPoint> moved = Shown();
  ASSERT_THAT(moved, SizeIs(5));
  EXPECT_TRUE(Close(moved[1], target)) << At(moved[1]);

  const BandCorners band = BandAroundUpperPoints();
  const std::size_t beforeBand = tree.Log().size();
  Drag({band.from, Midway(band.from, band.to), band.to});
  EXPECT_EQ(Await("slot FinishUpdate"), "slot FinishUpdate 3") << "point 1 has left the band's place";
  EXPECT_EQ(Since(beforeBand, "slot ").front(), "slot BeginUpdate 1") << "the press off the points keeps the selection";
  End();
}

// The polyline tool: in mode 4 a press next to a point inserts nothing, a press on the line inserts
// and the tool returns to mode 2; a click in mode 5 deletes the point; the factory's reset gives
// the curve back.
TEST_F(LineToolDesktop, PolylineInsertionDeletionAndResetReachTheTool) {
  ASSERT_TRUE(Start(Settings(kPolylineTool, EditedCurve::Polyline)));
  const std::vector<CPixelPoint> built = BuiltPixels();

  Key("4");
  EXPECT_EQ(Await("tool mode"), "tool mode 4");
  Click(Offset(built[1], 0, 1));
  Await("after VLeftUp");
  EXPECT_THAT(Since("hovered"), ElementsAre("hovered 0")) << "the press is on the line";
  EXPECT_THAT(Since("tool mode"), IsEmpty()) << "a press next to a point inserts nothing";
  EXPECT_THAT(Shown(), SizeIs(5));
  Click(Midway(built[0], built[1]));
  EXPECT_EQ(Await("tool mode"), "tool mode 2");
  EXPECT_THAT(Shown(), SizeIs(6));

  Key("5");
  EXPECT_EQ(Await("tool mode"), "tool mode 5");
  Click(built[3]);
  EXPECT_EQ(Await("slot FinishUpdate"), "slot FinishUpdate 4") << "point 3 is the fifth now";
  EXPECT_EQ(Await("tool mode"), "tool mode 2");
  EXPECT_THAT(Shown(), SizeIs(5));

  Key("r");
  EXPECT_EQ(Await("node holds"), "node holds curve");
  EXPECT_EQ(Await("edition mode"), "edition mode " + std::to_string(kEarlierEditionMode));
  End();
}

// The auto-spline tool in mode 4: the cross over the curve, the arrow off it, a press on it inserts
// a knot and returns the tool to mode 2, and so does a press that misses it, inserting nothing.
TEST_F(LineToolDesktop, AutoSplineModeFourCursorAndInsertionReachTheTool) {
  ASSERT_TRUE(Start(Settings(kAutoSplineTool, EditedCurve::AutoSpline)));
  const std::vector<CPixelPoint> middles = LoggedMiddles(tree.Log());
  ASSERT_THAT(middles, SizeIs(4));

  Key("4");
  EXPECT_EQ(Await("tool mode"), "tool mode 4");
  MoveTo(middles[2]);
  Await("cursor CrossCursor");
  MoveTo(kEmpty);
  Await("cursor ArrowCursor");
  Click(middles[2]);
  EXPECT_EQ(Await("tool mode"), "tool mode 2");
  EXPECT_THAT(Shown(), SizeIs(6));

  Key("4");
  EXPECT_EQ(Await("tool mode"), "tool mode 4");
  Click(kEmpty);
  EXPECT_EQ(Await("tool mode"), "tool mode 2") << "a press that misses the curve";
  EXPECT_THAT(Shown(), SizeIs(6));
  End();
}

// The default tool on the polyline: a click selects with the tool's own "SelectionUpdate".
TEST_F(LineToolDesktop, DefaultToolClickReachesTheTool) {
  ASSERT_TRUE(Start(Settings(kDefaultTool, EditedCurve::Polyline)));
  Click(BuiltPixels()[3]);
  EXPECT_EQ(Await("slot FinishUpdate"), "slot FinishUpdate 3");
  EXPECT_THAT(Since("slot "), ElementsAre("slot SelectionUpdate 3", "slot BeginUpdate 3", "slot FinishUpdate 3"));
  End();
}

}  // namespace
