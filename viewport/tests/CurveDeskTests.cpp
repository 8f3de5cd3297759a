// The curves in the real program: a stand-in root of a run tree of the test's own loads the desk's
// viewport from its grob file, adds it as a process and builds a closed polyline square and an open
// auto spline (its node turned) under its scene root by class id (tests/curvedesk/). The program
// logs where the curves' points project, through the viewport's own camera, whenever that changes,
// and what the curves tell their listeners. Without a display the input script acts at known
// frames and a named frame is saved; on a desktop (a virtual X server) real pointer moves, presses
// and keys go through XTest, and each step waits on what the program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CurveDeskLayout.h"
#include "DeskLayout.h"
#include "DesktopRun.h"
#include "PixelTruth.h"
#include "RunTree.h"
#include "ScreenshotImage.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::CurveDeskTesting;
using Mirevo::SceneTesting::CImage;
using Mirevo::SceneTesting::CRgb;
using Mirevo::SceneTesting::ImageOf;
using Mirevo::SceneTesting::RgbOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

constexpr int kShot = 24;
constexpr int kModeSelection = 4;
// Where the pointer goes before the shot, so that its cursor covers nothing checked.
constexpr Mirevo::CurveDeskTesting::CPixelPoint kAway{900, 100};

std::string At(const CPixelPoint& p) { return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
CPixelPoint Offset(const CPixelPoint& p, int dx, int dy) { return {p.x + dx, p.y + dy}; }
CPixelPoint Midway(const CPixelPoint& a, const CPixelPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// ---------------------------------------------------------------------------------------------------
// Colours as the frame holds them: the clear colour, the white line, the sprites' green (alpha 0xDD)
// and their opaque red.
bool Near(const CRgb& a, const CRgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
CRgb Blend(const CRgb& under, const CRgb& over, int alpha) {
  auto mix = [&](int u, int o) {
    return static_cast<int>(std::lround(static_cast<float>(u) + static_cast<float>(o - u) * static_cast<float>(alpha) / 255.0f));
  };
  return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}
const CRgb kBackground = RgbOf(Mirevo::DeskTesting::PackedOf(Mirevo::DeskTesting::kSingleClear));
const CRgb kLine = RgbOf(0xFFFFFFFF);
// A sprite's green is blended over what its middle covers: its curve's white line, or where the
// line leaves that pixel out, the clear colour.
const CRgb kGreen = Blend(kLine, RgbOf(0xFF00FF00), 0xDD);
const CRgb kGreenOverBackground = Blend(kBackground, RgbOf(0xFF00FF00), 0xDD);
const CRgb kRed = RgbOf(0xFFFF0000);
// The sprite's picture is soft: its middle holds the point's colour within a few steps.
constexpr int kSpriteTolerance = 8;

// A line one pixel wide passes within one pixel of where the test places it.
bool AroundHolds(const CImage& image, const CPixelPoint& p, const CRgb& colour) {
  for (int y = p.y - 1; y <= p.y + 1; ++y)
    for (int x = p.x - 1; x <= p.x + 1; ++x)
      if (Near(image.At(x, y), colour, 1)) return true;
  return false;
}

void ExpectSprite(const CImage& image, const CPixelPoint& p, const CRgb& colour, const std::string& what) {
  const bool green = colour == kGreen && Near(image.At(p.x, p.y), kGreenOverBackground, kSpriteTolerance);
  EXPECT_TRUE(green || Near(image.At(p.x, p.y), colour, kSpriteTolerance))
      << what << " " << At(p) << ": " << image.At(p.x, p.y) << ", not " << colour;
}
void ExpectBackground(const CImage& image, const CPixelPoint& p, const std::string& what) {
  EXPECT_TRUE(Near(image.At(p.x, p.y), kBackground, 1)) << what << " " << At(p) << ": " << image.At(p.x, p.y);
}

// ---------------------------------------------------------------------------------------------------
// The run tree: the launcher, the curve root, the viewport library, its effects and textures, the
// tools kernel's grob files and the desk's fixture as "Dat/Test/<name>".
void PrepareTree(CRunTree& tree) {
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {"CurveDeskRoot"});
  tree.AddProductPlugins({"Viewport"});
  tree.CopyFromBuiltRunTree("Dat/Shaders");
  tree.CopyFromBuiltRunTree("Dat/Textures");
  tree.CopyFromBuiltRunTree("Dat/Grobs");
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(DESK_DATA_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    tree.WriteFile("Dat/Test/" + entry.path().filename().string(), text.str());
  }
}

struct CurveRun {
  LauncherRun run;
  CImage image;
  const std::vector<std::string>& Log() const { return run.log; }
  // The curve's pixels as last logged: the script is over well before the saved frame.
  std::vector<CPixelPoint> Shown(Curve curve) const {
    return PixelsInFrame(run.log, curve, std::numeric_limits<long>::max()).value_or(std::vector<CPixelPoint>{});
  }
};

// Without a display on the stepped clock: the script's lines run after their numbered drains, the
// frame presented as kShot is saved (the program drains a few times before its first frame, so
// the script is over by then), and the program ends well after it.
CurveRun RunHeadless(const std::string& artefact, const std::string& script, std::map<std::string, std::string> environment) {
  CRunTree tree({});
  PrepareTree(tree);
  const std::filesystem::path file = std::filesystem::path(ARTEFACT_DIR) / artefact;
  std::filesystem::remove(file);
  tree.WriteFile("input.txt", script);
  environment.merge(std::map<std::string, std::string>{{"VARNOTH_VIDEO", "null"},
                                                       {"VARNOTH_RENDER", "egl"},
                                                       {"VARNOTH_FRAME_MS", "20"},
                                                       {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
                                                       {"VARNOTH_SCREENSHOT", std::to_string(kShot) + ":" + file.string()},
                                                       {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(kShot + 40)}});
  CurveRun result;
  result.run = tree.Start(environment);
  if (std::filesystem::exists(file)) result.image = ImageOf(file);
  return result;
}

void ExpectRanWell(const CurveRun& run) {
  EXPECT_EQ(run.run.exitCode, 0) << run.run.errorOutput;
  EXPECT_THAT(run.Log(), Contains(StartsWith("frames run")));
  ASSERT_EQ(run.image.width, Mirevo::DeskTesting::kWidth)
      << "no screenshot of the frame's size; the program logged:\n" << ::testing::PrintToString(run.Log()) << run.run.errorOutput;
  ASSERT_EQ(run.image.height, Mirevo::DeskTesting::kHeight);
}

// Script lines.
std::string MoveLine(int frame, const CPixelPoint& p) {
  return std::to_string(frame) + " move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
std::string ButtonLine(int frame, bool down) { return std::to_string(frame) + (down ? " button down left\n" : " button up left\n"); }
std::string ClickLines(int frame, const CPixelPoint& p) { return MoveLine(frame, p) + ButtonLine(frame + 1, true) + ButtonLine(frame + 2, false); }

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
    PrepareTree(tree);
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
