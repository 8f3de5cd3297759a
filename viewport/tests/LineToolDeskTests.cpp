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

// The tools' control points are green sprites whose middle may keep the vertex colour's alpha or
// not, depending on what lies under it; the curve's own are checked the curve desk's way.
void ExpectGreenPoint(const Mirevo::SceneTesting::CImage& image, const CPixelPoint& p, const std::string& what) {
  const Mirevo::SceneTesting::CRgb pixel = image.At(p.x, p.y);
  EXPECT_TRUE(pixel.g >= 0xF0 && pixel.r <= 0x40 && pixel.b <= 0x40) << what << " " << At(p) << ": " << pixel << ", not green";
}

// ---------------------------------------------------------------------------------------------------
// Activated: the tool is the node's content, the curve hides its own control points (edition mode
// 0) and the tool draws them as green sprites where the turned node puts them, with the curve's
// white line between them; no rubber band without a press.
TEST(LineToolDeskRun, TheActiveToolDrawsTheCurveAndItsControlPointsInItsPlace) {
  const ToolRun run = RunTool("LineToolStill.png", MoveLine(3, kAway));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains("viewport mode 7"));
  EXPECT_THAT(run.Log(), Contains("tool 3DPolylineEditionTool active"));
  EXPECT_THAT(run.Lines("node holds"), ElementsAre("node holds tool"));
  EXPECT_THAT(run.Lines("edition mode"), ElementsAre("edition mode 0"));
  ASSERT_EQ(run.Shown(), BuiltPixels());
  for (const CPixelPoint& p : run.Shown()) ExpectGreenPoint(run.image, p, "a control point");
  const std::vector<CPixelPoint> points = run.Shown();
  EXPECT_TRUE(AroundHolds(run.image, Midway(points[0], points[1]), kLine)) << "the curve's line";
  ExpectBackground(run.image, Midway(points[1], points[3]), "where a rubber band would be");
  EXPECT_THAT(run.Lines("slot "), IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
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

}  // namespace
