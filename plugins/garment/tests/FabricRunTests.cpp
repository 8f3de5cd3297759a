// The fabric pipeline and the edit-section modifier as a person meets them in the real program. The
// garment fixture builds the fabric pipeline over the mold pipeline's mold, connected to its
// evaluations, with a fabric modifier of its own that shows the working fabric while active. The
// fabric drawn lit over the mold, inside its silhouette; the evaluated fabric following a shift
// drag step by step (headless, with the input script and saved frames); and, on a desktop through
// XTest, a section shown alone in the edit viewport, its point dragged there, undone and redone
// from the TopBar, and the modifier committed by a key, after which the shown fabric holds the
// moved point.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "GarmentDesktopSupport.h"

namespace {

using namespace GarmentRunSupport;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using ::testing::StartsWith;

// ---------------------------------------------------------------------------------------------------
// The fabric lines read back.

// The words "x,y" of a logged text, in order.
std::vector<CPlace> PlacesIn(const std::string& text) {
  std::istringstream words(text);
  std::vector<CPlace> places;
  for (std::string word; words >> word;) {
    CPlace p;
    char tail = 0;
    if (std::sscanf(word.c_str(), "%f,%f%c", &p.x, &p.y, &tail) == 2) places.push_back(p);
  }
  return places;
}

// The words "x,y,z" of a logged text, in order.
std::vector<CVec> VecsIn(const std::string& text) {
  std::istringstream words(text);
  std::vector<CVec> vecs;
  for (std::string word; words >> word;) {
    if (std::count(word.begin(), word.end(), ',') == 2) vecs.push_back(VecOf(word));
  }
  return vecs;
}

// Where a fabric's render vertices on a watched section's points are, as logged up to a frame.
std::vector<CVec> FabricSectionAt(const std::vector<std::string>& log, const char* fabric, int section, long frame) {
  return VecsIn(LoggedAt(log, kFabricLine + std::string(fabric) + " section " + std::to_string(section) + " at", frame));
}

void ExpectSamePoints(const std::vector<CVec>& fabric, const std::vector<CVec>& section) {
  ASSERT_EQ(fabric.size(), section.size());
  for (std::size_t i = 0; i < section.size(); ++i) {
    EXPECT_NEAR(fabric[i].x, section[i].x, 1e-4f) << "point " << i;
    EXPECT_NEAR(fabric[i].y, section[i].y, 1e-4f) << "point " << i;
    EXPECT_NEAR(fabric[i].z, section[i].z, 1e-4f) << "point " << i;
  }
}

CPlace Shifted(const CPlace& p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

const CSettings kFabricShown = {{kActiveModifierSetting, kFabricShowingModifier}};

// ---------------------------------------------------------------------------------------------------
// With the fabric-showing modifier active the working fabric is drawn over the mold: lit fabric at
// the centres of a torso face and of an arm face nearest the eye, the view's clear colour 8 pixels
// beyond its outermost vertices.
TEST(GarmentRunFabric, TheWorkingFabricIsDrawnLitOverTheMold) {
  CShotFolder shots;
  const LauncherRun run = RunGarment(shots, QuitAt(40), {{"Fabric", 30}}, kFabricShown);
  ExpectMoldShown(run);
  EXPECT_THAT(LinesStartingWith(run.log, kPipelineLine), ElementsAre(StartsWith("pipeline modifiers 4 active Fabric Showing Modifier")))
      << LogText(run);
  std::istringstream counts(LoggedAt(run.log, kFabricLine + std::string("working faces "), 30));
  int faces = 0;
  counts >> faces;
  EXPECT_GT(faces, 1000) << "the whole mold's strips in one mesh\n" << LogText(run);

  const std::vector<CPlace> centres = PlacesIn(LoggedAt(run.log, kFabricLine + std::string("faces"), 30));
  const std::vector<CPlace> outermost = PlacesIn(LoggedAt(run.log, kFabricLine + std::string("outermost"), 30));
  ASSERT_THAT(centres, SizeIs(2)) << LogText(run);
  ASSERT_THAT(outermost, SizeIs(3)) << LogText(run);
  const CScreenshot image(shots.File("Fabric"));
  ASSERT_EQ(image.Width(), kBaseWidth) << LogText(run);
  const char* const names[] = {"torso", "arm"};
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const CPoint pixel = PixelOf(centres[i]);
    const CRgb shown = At(image, pixel.x, pixel.y);
    EXPECT_FALSE(Near(shown, kClear)) << names[i] << " face at " << centres[i] << ": " << shown;
    EXPECT_FALSE(Near(shown, kWhite)) << names[i] << " face at " << centres[i] << " shows a curve, not the fabric";
    EXPECT_GT(shown.r + shown.g + shown.b, 60) << names[i] << " face at " << centres[i] << " is dark: " << shown;
  }
  const CPlace beyond[] = {Shifted(outermost[0], -8, 0), Shifted(outermost[1], 8, 0), Shifted(outermost[2], 0, 8)};
  for (const CPlace& place : beyond) {
    const CPoint pixel = PixelOf(place);
    EXPECT_TRUE(Near(At(image, pixel.x, pixel.y), kClear)) << "beyond the fabric at " << place << ": " << At(image, pixel.x, pixel.y);
  }
  ExpectEndedByTheUser(run);
}

// Each step of a shift drag evaluates the mold pipeline, whose "UpdateFabricPipeline" rebuilds the
// evaluated fabric: its vertices on section 10 are where the section's points are, before the drag,
// after it and after Undo.
TEST(GarmentRunFabric, TheEvaluatedFabricFollowsTheSectionsThroughAShiftDragAndItsUndo) {
  constexpr int kSection = 10;
  const CSettings settings = {{kActiveModifierSetting, kShiftModifier}, {kWatchedSectionsSetting, std::to_string(kSection)}};
  CShotFolder shots;
  const LauncherRun first = RunGarment(shots, QuitAt(40), {}, settings);
  const CMoldOnScreen mold = MoldOnScreen(first.log);
  ASSERT_THAT(mold.sections, SizeIs(kNumSections)) << LogText(first);
  const CShiftSlider knob = ShiftSliderOf(first.log);

  const std::string script = Click(50, PixelOf(mold.Of(kSection, 16))) + Drag(60, knob.middle, knob.rightEnd) +
                             Click(76, Centre(kUndo.box)) + QuitAt(90);
  const LauncherRun run = RunGarment(shots, script, {}, settings);
  ExpectMoldShown(run);
  EXPECT_THAT(PipelineToldAfter(run.log, 60), Contains(StartsWith("UpdateFabricPipeline"))) << LogText(run);
  const std::vector<CVec> before = SectionPointsAt(run.log, kSection, 56).points;
  const std::vector<CVec> shifted = SectionPointsAt(run.log, kSection, 70).points;
  ASSERT_THAT(before, SizeIs(32)) << LogText(run);
  ASSERT_NE(shifted, before) << "the drag moved the section";
  const struct {
    const char* step;
    long frame;
    const std::vector<CVec>& points;
  } steps[] = {{"selected", 56, before}, {"shifted", 70, shifted}, {"undone", 84, before}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    ExpectSamePoints(FabricSectionAt(run.log, "evaluated", kSection, step.frame), step.points);
  }
  ExpectEndedByTheUser(run);
}

// ---------------------------------------------------------------------------------------------------
// On a desktop: a person edits a section point by point through XTest, each step awaited in the log.
class GarmentRunDesktopEditSection : public CGarmentDesktopTest {
protected:
  static constexpr int kSection = 6;
  const CRgb kEditClear = Byte(0.4f, 0.4f, 0.6f);

  CRect EditView() const {
    std::istringstream words(Logged(kEditViewLine));
    CRect rect;
    if (!(words >> rect.x >> rect.y >> rect.width >> rect.height)) ADD_FAILURE() << "no edit view logged";
    return rect;
  }
  std::vector<CPlace> EditPoints() const { return PlacesIn(Logged(kEditSectionLine + std::to_string(kSection) + " at")); }
};

// Section 6 clicked in the garment view shows alone in the edit viewport; its point 0 dragged there
// (the tool's range 0: that point alone) moves, and the garment view's curve with it; Undo and Redo
// from the TopBar; the switch key commits the modifier (a full evaluation, "ForceEvaluate") and
// activates the fabric-showing modifier, whose working fabric holds the moved point.
TEST_F(GarmentRunDesktopEditSection, APersonDragsASectionPointInTheEditViewUndoesRedoesAndCommitsIt) {
  PrepareGarmentTree(tree);
  ASSERT_TRUE(Launch({{kActiveModifierSetting, kEditSectionModifier}, {kWatchedSectionsSetting, std::to_string(kSection)}},
                     std::string("CreateProperty(bool, ") + kSwitchModifierSetting + ", false)\n" +
                         "CreateProperty(string, Tactor.ActionBinds.F5, Toggle(" + kSwitchModifierSetting + "))\n"));
  const CMoldOnScreen mold = MoldOnScreen(tree.Log());
  ASSERT_THAT(mold.sections, SizeIs(kNumSections)) << ::testing::PrintToString(tree.Log());
  const CSectionPoints before = PointsNow(kSection);
  ASSERT_THAT(before.points, SizeIs(32));

  // The section alone in the edit viewport: its clear colour at the corners, the curve at point 0.
  Click(PixelOf(mold.Of(kSection, 16)));
  Await("selection [6]");
  Await(kEditSectionLine);
  AwaitFrames(3);
  const CRect view = EditView();
  const std::vector<CPlace> shown = EditPoints();
  ASSERT_THAT(shown, SizeIs(32)) << ::testing::PrintToString(tree.Log());
  const CPlace corners[] = {{view.x + 2, view.y + 2}, {view.x + view.width - 3, view.y + 2},
                            {view.x + 2, view.y + view.height - 3}, {view.x + view.width - 3, view.y + view.height - 3}};
  EXPECT_TRUE(ScreenShows([&](const Varnoth::Platform::Testing::CScreenshot& screen) {
    for (const CPlace& corner : corners) {
      if (!Near(RgbAt(screen, PixelOf(corner).x, PixelOf(corner).y), kEditClear)) return false;
    }
    const CPoint at = PixelOf(shown[0]);
    bool curve = false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) curve = curve || !Near(RgbAt(screen, at.x + dx, at.y + dy), kEditClear);
    }
    return curve;
  })) << "the edit view's clear colour at its corners and the curve at point 0 " << shown[0] << " in "
       << view.x << " " << view.y << " " << view.width << " " << view.height;

  SaveScreen("EditView");

  // Point 0 dragged 24 pixels to the right in the edit view.
  const CPoint from = PixelOf(shown[0]);
  DragThrough({from, {from.x + 12, from.y}, {from.x + 24, from.y}});
  Await(kUndoTopLine);
  const CSectionPoints moved = PointsNow(kSection);
  ASSERT_THAT(moved.points, SizeIs(32));
  EXPECT_GT(std::sqrt(Dot(moved.points[0] - before.points[0], moved.points[0] - before.points[0])), 0.5f) << "point 0 moved";
  for (std::size_t i = 1; i < moved.points.size(); ++i) EXPECT_EQ(moved.points[i], before.points[i]) << "point " << i << " stays";
  SaveScreen("Dragged");
  const CMoldOnScreen followed = MoldOnScreen(tree.Log());
  EXPECT_FALSE(followed.Of(kSection, 0) == mold.Of(kSection, 0)) << "the garment view's curve follows";

  Click(Centre(kUndo.box));
  AwaitFrames(3);
  EXPECT_EQ(PointsNow(kSection).points, before.points) << "Undo puts the point back";
  Click(Centre(kRedo.box));
  AwaitFrames(3);
  EXPECT_EQ(PointsNow(kSection).points, moved.points) << "Redo moves it again";

  // The switch key: the commit's full evaluation, then the working fabric shown with the point.
  const long pressed = LastFrame(tree.Log());
  Mark();
  x.PressKey("F5");
  Await(kSwitchedLine + std::string("Fabric Showing Modifier"));
  AwaitFrames(3);
  EXPECT_THAT(PipelineToldAfter(tree.Log(), pressed), Contains(StartsWith("ForceEvaluate")));
  const std::vector<CVec> fabric = FabricSectionAt(tree.Log(), "working", kSection, std::numeric_limits<long>::max());
  ASSERT_THAT(fabric, SizeIs(32)) << ::testing::PrintToString(tree.Log());
  ExpectSamePoints(fabric, moved.points);
  const std::vector<CPlace> fabricPixels = PlacesIn(Logged(kFabricLine + std::string("pixels of section ") + std::to_string(kSection) + " at"));
  ASSERT_THAT(fabricPixels, SizeIs(32));
  EXPECT_TRUE(ScreenShows([&](const Varnoth::Platform::Testing::CScreenshot& screen) {
    const CPoint at = PixelOf(fabricPixels[0]);
    return !Near(RgbAt(screen, at.x, at.y), kClear);
  })) << "the fabric drawn at the moved point " << fabricPixels[0];
  SaveScreen("Committed");

  Click(Centre(kQuit.box));
  const LauncherRun run = tree.Finish(launcher);
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  EXPECT_THAT(LinesStartingWith(run.log, kReleasedLine), SizeIs(1)) << LogText(run);
}

}  // namespace
