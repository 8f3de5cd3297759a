// The curves in the real program: a stand-in root of a run tree of the test's own loads the desk's
// viewport from its grob file, adds it as a process and builds a closed polyline square and an open
// auto spline (its node turned) under its scene root by class id (tests/curvedesk/). The program
// logs where the curves' points project, through the viewport's own camera, whenever that changes,
// and what the curves tell their listeners. Without a display the input script acts at known
// frames and a named frame is saved; on a desktop (a virtual X server) real pointer moves, presses
// and keys go through XTest, and each step waits on what the program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "CurveDeskLayout.h"
#include "CurveDeskRun.h"
#include "DesktopRun.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::CurveDeskTesting;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

constexpr int kModeSelection = 4;
// Where the pointer goes before the shot, so that its cursor covers nothing checked.
constexpr Mirevo::CurveDeskTesting::CPixelPoint kAway{900, 100};

struct CurveRun : ScriptedRun {
  // The curve's pixels as last logged: the script is over well before the saved frame.
  std::vector<CPixelPoint> Shown(Curve curve) const {
    return PixelsInFrame(run.log, curve, std::numeric_limits<long>::max()).value_or(std::vector<CPixelPoint>{});
  }
};

CurveRun RunHeadless(const std::string& artefact, const std::string& script, std::map<std::string, std::string> environment) {
  return {RunScripted("CurveDeskRoot", artefact, script, std::move(environment))};
}

std::vector<std::string> Lines(const CurveRun& run, const std::string& prefix) { return LinesStartingWith(run.Log(), prefix); }

// ---------------------------------------------------------------------------------------------------
// As built: the program's camera puts the points where the test's does; the square's line is white
// halfway between two of its points, every control point a green sprite.
TEST(CurveDeskRun, TheCurvesShowWhiteLinesAndGreenControlPoints) {
  const CurveRun run = RunHeadless("CurveDeskStill.png", "", {});
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains("viewport mode 5"));
  for (Curve curve : {Curve::Square, Curve::Spline}) {
    ASSERT_EQ(run.Shown(curve), BuiltPixels(curve)) << CurveName(curve);
    for (const CPixelPoint& p : run.Shown(curve)) ExpectSprite(run.image, p, kGreen, CurveName(curve));
  }
  const std::vector<CPixelPoint> square = run.Shown(Curve::Square);
  for (std::size_t i = 0; i < square.size(); ++i) {
    const CPixelPoint half = Midway(square[i], square[(i + 1) % square.size()]);
    EXPECT_TRUE(AroundHolds(run.image, half, kLine)) << "the square's side " << i << " " << At(half);
  }
  ExpectBackground(run.image, Midway(square[0], square[2]), "inside the square");
}

// In Move mode a press on a control point selects it (red); a drag moves it on the node's plane once
// past the dead band (the first move never moves), and the point and its lines follow: its sprite is
// at its new place, its old pixel shows the background. A press without a move drags nothing, and
// the curve passes no "EndDrag" on for it.
TEST(CurveDeskRun, APressSelectsAndADragMovesThePointPastTheDeadBand) {
  const CPixelPoint knot = BuiltPixels(Curve::Spline)[2];
  const CPixelPoint corner = BuiltPixels(Curve::Square)[0];
  const CPixelPoint target = Offset(corner, -60, 50);
  const std::string script = ClickLines(3, knot) + MoveLine(7, corner) + ButtonLine(8, true) +
                             MoveLine(9, Offset(corner, -6, 5)) + MoveLine(10, Offset(corner, -30, 25)) +
                             MoveLine(11, target) + ButtonLine(12, false) + MoveLine(13, kAway);
  const CurveRun run = RunHeadless("CurveDeskDrag.png", script, {});
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(Lines(run, "notified spline "), ElementsAre("notified spline SelectPoint 2=2", "notified spline BeginDrag 0=2"))
      << "a press without a move: no \"ContinueDrag\", no \"EndDrag\"";
  EXPECT_THAT(Lines(run, "notified square "),
              ElementsAre("notified square SelectPoint 0=0", "notified square BeginDrag 0=0", "notified square ContinueDrag 0=0",
                          "notified square ContinueDrag 0=0", "notified square EndDrag 0=0"))
      << "three moves, the first inside the dead band";

  const std::vector<CPixelPoint> square = run.Shown(Curve::Square);
  ASSERT_THAT(square, SizeIs(4));
  EXPECT_LE(std::abs(square[0].x - target.x) + std::abs(square[0].y - target.y), 2) << "the point under the pointer";
  ExpectSprite(run.image, square[0], kRed, "the dragged point");
  ExpectBackground(run.image, corner, "where the point was");
  ExpectSprite(run.image, square[1], kGreen, "a point not selected");
  const CPixelPoint half = Midway(square[0], square[1]);
  EXPECT_TRUE(AroundHolds(run.image, half, kLine)) << "the line follows the point " << At(half);
  EXPECT_EQ(run.Shown(Curve::Spline), BuiltPixels(Curve::Spline)) << "the spline stays";
}

// In Selection mode a drag on empty space selects the square's points strictly inside the rectangle
// (red), the others stay green; a second rectangle with Ctrl selects the symmetric difference. The
// curves are in edition mode 1 here: in mode 2 a press keeps the selection of the curve selected
// and drags it, also when the press begins a rectangle.
TEST(CurveDeskRun, RectanglesSelectThePointsInsideAndWithCtrlTheSymmetricDifference) {
  const std::vector<CPixelPoint> square = BuiltPixels(Curve::Square);
  // Around the bottom side (points 0 and 1), then around the right side (points 1 and 2).
  const std::string script = MoveLine(3, Offset(square[0], -30, -30)) + ButtonLine(4, true) +
                             MoveLine(5, Offset(square[1], 0, 0)) + MoveLine(6, Offset(square[1], 30, 30)) +
                             ButtonLine(7, false) + "8 key down Left_Ctrl\n" + MoveLine(9, Offset(square[2], -30, -30)) +
                             ButtonLine(10, true) + MoveLine(11, square[1]) + MoveLine(12, Offset(square[1], 30, 30)) +
                             ButtonLine(13, false) + "14 key up Left_Ctrl\n";
  const CurveRun run = RunHeadless("CurveDeskRectangles.png", script, {{"CURVE_DESK_MODE", std::to_string(kModeSelection)}, {"CURVE_DESK_EDITION", "1"}});
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(Lines(run, "notified square SelectPoint"),
              ElementsAre("notified square SelectPoint 0=0 1=1", "notified square SelectPoint 0=0 2=2"));
  ExpectSprite(run.image, square[0], kRed, "in the first rectangle only");
  ExpectSprite(run.image, square[1], kGreen, "in both rectangles");
  ExpectSprite(run.image, square[2], kRed, "in the second rectangle only");
  ExpectSprite(run.image, square[3], kGreen, "in neither");
}

// Edition mode 4: a press on the square's line inserts a point there, on the segment it names.
TEST(CurveDeskRun, APressOnTheLineInEditionModeFourInsertsAPointThere) {
  const std::vector<CPixelPoint> built = BuiltPixels(Curve::Square);
  const CPixelPoint press = Midway(built[1], built[2]);
  const CurveRun run =
      RunHeadless("CurveDeskInsert.png", ClickLines(3, press) + MoveLine(6, kAway), {{"CURVE_DESK_EDITION", "4"}});
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(Lines(run, "notified square InsertPoint"), ElementsAre("notified square InsertPoint 1=1"));
  const std::vector<CPixelPoint> square = run.Shown(Curve::Square);
  ASSERT_THAT(square, SizeIs(5));
  EXPECT_LE(std::abs(square[2].x - press.x) + std::abs(square[2].y - press.y), 2) << "the new point at the press";
  ExpectSprite(run.image, square[2], kGreen, "the new point's sprite");
}

// Edition mode 5: a point selected is deleted (its sprite gone, its pixel the background), and
// never below two points.
TEST(CurveDeskRun, SelectedPointsAreDeletedInEditionModeFiveNeverBelowTwo) {
  const std::vector<CPixelPoint> built = BuiltPixels(Curve::Square);
  const std::string script = ClickLines(3, built[2]) + ClickLines(6, built[3]) + ClickLines(9, built[0]);
  const CurveRun run = RunHeadless("CurveDeskDelete.png", script, {{"CURVE_DESK_EDITION", "5"}});
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(Lines(run, "notified square DeletePoint"),
              ElementsAre("notified square DeletePoint 2=2", "notified square DeletePoint 2=2",
                          "notified square DeletePoint 0=0"));
  const std::vector<CPixelPoint> square = run.Shown(Curve::Square);
  EXPECT_EQ(square, (std::vector<CPixelPoint>{built[0], built[1]})) << "two points stay";
  ExpectBackground(run.image, built[2], "the first point deleted");
  ExpectBackground(run.image, built[3], "the second point deleted");
}

// ---------------------------------------------------------------------------------------------------
// On a desktop: the real road from X events through the window layer's "MouseMsg" to the viewport
// and the curves. Each action marks the log; the checks look at what came after it.
class CurveDesktop : public CRunTreeDesktopTest {
protected:
  bool Start(const std::map<std::string, std::string>& settings = {}) {
    PrepareTree(tree, "CurveDeskRoot");
    std::map<std::string, std::string> environment{{"VARNOTH_FRAME_MS", "20"}};
    environment.insert(settings.begin(), settings.end());
    launcher = tree.Launch(environment);
    window = WindowOf(tree);
    if (window == 0) return false;
    x.Focus(window);
    MoveTo(kEmpty);
    return true;
  }

  static constexpr CPixelPoint kEmpty{900, 100};
};

// Edition mode 2: a click selects, Shift adds, a Ctrl-click on a selected point keeps the selection
// (it counts as Shift), a Ctrl-click on empty space sends nothing; a drag sends "ContinueDrag" with
// the selected indices and "EndDrag" at the release.
TEST_F(CurveDesktop, ClicksSelectAndADragMovesTheSelectionInEditionModeTwo) {
  ASSERT_TRUE(Start());
  const std::vector<CPixelPoint> square = BuiltPixels(Curve::Square);

  const std::size_t start = tree.Log().size();
  Click(square[1]);
  EXPECT_EQ(Await("notified square SelectPoint"), "notified square SelectPoint 1=1");

  ASSERT_TRUE(x.PressKey("Shift_L"));
  Click(square[3]);
  EXPECT_EQ(Await("notified square SelectPoint"), "notified square SelectPoint 1=1 3=3");
  x.ReleaseKey("Shift_L");
  EXPECT_THAT(Since(start, "notified square EndDrag"), IsEmpty()) << "presses without a move";

  const std::size_t beforeCtrl = tree.Log().size();
  ASSERT_TRUE(x.PressKey("Control_L"));
  Click(square[3]);
  Click(kEmpty);
  x.ReleaseKey("Control_L");

  MoveTo(square[1]);
  x.PressButton(1);
  EXPECT_EQ(Await("notified square BeginDrag"), "notified square BeginDrag 0=1 1=3") << "the selection kept";
  MoveTo(Offset(square[1], -5, 5));
  MoveTo(Offset(square[1], -40, 30));
  EXPECT_EQ(Await("notified square ContinueDrag"), "notified square ContinueDrag 1=1 3=3");
  x.ReleaseButton(1);
  EXPECT_EQ(Await("notified square EndDrag"), "notified square EndDrag 0=1 1=3");
  EXPECT_THAT(Since(beforeCtrl, "notified square SelectPoint"), IsEmpty())
      << "a Ctrl-click on a selected point counts as Shift, one on empty space sends nothing";
  End();
}

// Edition mode 4: a press on the square's closing side appends a point there; the segment it names
// is the point count, which appends.
TEST_F(CurveDesktop, APressOnTheLineInEditionModeFourSendsTheSegmentItInsertsOn) {
  ASSERT_TRUE(Start({{"CURVE_DESK_EDITION", "4"}}));
  const std::vector<CPixelPoint> square = BuiltPixels(Curve::Square);

  Click(Midway(square[3], square[0]));
  EXPECT_EQ(Await("notified square InsertPoint"), "notified square InsertPoint 4=4");
  EXPECT_THAT(Await("points square"), StartsWith("points square 128,341 341,341 341,127 128,127 128,234 "))
      << "the closing side's point goes after the last";
  End();
}

// Edition mode 5: the points a click selects are deleted, and "DeletePoint" carries the selection.
TEST_F(CurveDesktop, AClickInEditionModeFiveDeletesThePointAndSaysWhich) {
  ASSERT_TRUE(Start({{"CURVE_DESK_EDITION", "5"}}));
  const std::vector<CPixelPoint> square = BuiltPixels(Curve::Square);

  Click(square[1]);
  EXPECT_EQ(Await("notified square DeletePoint"), "notified square DeletePoint 1=1");
  EXPECT_THAT(Await("points square"), StartsWith("points square 128,341 341,127 128,127 "));
  End();
}

}  // namespace
