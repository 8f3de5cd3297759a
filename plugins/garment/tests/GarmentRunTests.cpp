// The garment plug-in as a person meets it in the real program: `mirevo++` with the real root, the
// application, the viewport library, this plug-in and the generated mold, and the garment fixture
// plug-in (tests/fixture/), which builds the mold pipeline with the loose, shift and delete-section
// modifiers, shows its mold in the garment view, activates the modifier the run tree names, and
// logs the mold's selection, where each section point lands in the frame, the sections' states,
// points and strips, the panels' controls and the undo history's top. Every edit is the user's:
// without a display the input script clicks, drags and presses keys at numbered frames on the
// stepped clock and the named frames are saved; on a desktop (a virtual X server) XTest clicks
// once. Every check is a logged value or a pixel at a logged place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GarmentRunSupport.h"

namespace {

using namespace GarmentRunSupport;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using ::testing::StartsWith;

// ---------------------------------------------------------------------------------------------------
// The 32 section curves drawn in the garment view: white at sampled points of the torso and an arm,
// and the view's clear colour 8 pixels outside the torso's silhouette (beside it, below it).
TEST(GarmentRun, TheMoldsSectionCurvesAreDrawnInTheGarmentView) {
  CShotFolder shots;
  const LauncherRun run = RunGarment(shots, QuitAt(40), {{"Curves", 30}});
  ExpectMoldShown(run);
  const CMoldOnScreen mold = MoldOnScreen(run.log);
  ASSERT_THAT(mold.sections, SizeIs(kNumSections)) << LogText(run);
  for (const auto& [section, places] : mold.sections) {
    EXPECT_THAT(places, SizeIs(section < kTorsoSections ? 32 : 16)) << "section " << section;
  }
  EXPECT_LT(mold.lastChange, 30) << "the points still moved at the shot";

  const CScreenshot image(shots.File("Curves"));
  ASSERT_EQ(image.Width(), kBaseWidth) << LogText(run);
  const struct {
    int section, point;
  } sampled[] = {{0, 0}, {8, 16}, {20, 4}};
  for (const auto& [section, point] : sampled) {
    const CPlace place = mold.Of(section, point);
    EXPECT_TRUE(ShowsAround(image, place, kWhite)) << "section " << section << " point " << point << " at " << place << ": "
                                                   << At(image, PixelOf(place).x, PixelOf(place).y);
  }
  const CExtent torso = TorsoExtent(mold);
  const int middleRow = static_cast<int>(std::lround(mold.RowOf(4)));
  const int centreColumn = static_cast<int>(std::lround((torso.left + torso.right) / 2));
  const struct {
    const char* where;
    CPoint at;
  } outside[] = {{"left of the torso", {static_cast<int>(std::floor(torso.left)) - 8, middleRow}},
                 {"right of the torso", {static_cast<int>(std::ceil(torso.right)) + 8, middleRow}},
                 {"below the torso", {centreColumn, static_cast<int>(std::ceil(torso.bottom)) + 8}}};
  for (const auto& [where, at] : outside) {
    EXPECT_GT(DistanceToMold(mold, at), 6.0f) << where << ": no other curve near";
    EXPECT_TRUE(Near(At(image, at.x, at.y), kClear)) << where << " (" << at.x << ", " << at.y << "): " << At(image, at.x, at.y)
                                                     << ", not " << kClear;
  }
  ExpectEndedByTheUser(run);
}

// ---------------------------------------------------------------------------------------------------
// Selecting sections with the mouse: a click on section 8's curve, Shift and a click on section 12's,
// a rectangle over the torso's left side from section 2 to section 4, then a click on empty space.
// After each step the mold's selection, what the objects connected to it heard, and the curves'
// colours: the selected ones red, their neighbours white.
struct CSelectionStep {
  const char* shot;
  const char* selection;
  std::vector<int> red;
  std::vector<int> white;
};

// The torso's points the colours are read at: inside each ring's curve, away from its ends.

TEST(GarmentRun, AClickShiftAClickARectangleAndEmptySpaceSelectSections) {
  CShotFolder shots;
  // The places are the program's own: a first run logs them, the second one clicks there.
  const CMoldOnScreen mold = MoldOnScreen(RunGarment(shots, QuitAt(40), {}).log);
  ASSERT_THAT(mold.sections, SizeIs(kNumSections));
  const CPoint onSection8 = PixelOf(mold.Of(8, 16));
  const CPoint onSection12 = PixelOf(mold.Of(12, 16));
  const CExtent torso = TorsoExtent(mold);
  // From left of the torso to just inside its left side, between the rows of sections 1 and 2 and
  // of sections 4 and 5.
  CExtent rectangle;
  rectangle.left = torso.left - 30;
  rectangle.right = torso.left + 20;
  rectangle.top = (mold.RowOf(4) + mold.RowOf(5)) / 2;
  rectangle.bottom = (mold.RowOf(1) + mold.RowOf(2)) / 2;
  if (rectangle.top > rectangle.bottom) std::swap(rectangle.top, rectangle.bottom);
  ASSERT_EQ(SectionsCrossing(mold, rectangle), "[2 3 4]") << "the rectangle is drawn over sections 2 to 4 only";
  const CPoint dragFrom = PixelOf({rectangle.left, rectangle.top});
  const CPoint dragTo = PixelOf({rectangle.right, rectangle.bottom});
  const CPoint empty{kMainView.x + 20, kMainView.y + kMainView.height - 20};
  ASSERT_GT(DistanceToMold(mold, empty), 20.0f);

  const std::string script = Click(50, onSection8) +
                             Line(60, "key down Left_Shift") + Click(61, onSection12) + Line(65, "key up Left_Shift") +
                             Move(72, dragFrom) + Line(73, "button down left") + Move(74, {(dragFrom.x + dragTo.x) / 2, (dragFrom.y + dragTo.y) / 2}) +
                             Move(76, dragTo) + Line(78, "button up left") +
                             Click(86, empty) + QuitAt(100);
  const LauncherRun run = RunGarment(shots, script, {{"Clicked", 56}, {"ShiftClicked", 68}, {"Rectangle", 82}, {"Cleared", 92}});
  ExpectMoldShown(run);
  const CMoldOnScreen placed = MoldOnScreen(run.log);
  ASSERT_TRUE(placed.sections == mold.sections) << "the points are placed as in the first run";
  ASSERT_LT(placed.lastChange, 50) << "the points moved before the first click";

  EXPECT_THAT(SelectionsOf(run.log), ElementsAre("[]", "[8]", "[8 12]", "[]", "[2 3 4]", "[]")) << LogText(run);
  // Each change reaches the mold's listeners with the mold's selection already current; a clear
  // tells the lines that went, then "ClearSelection".
  EXPECT_THAT(ToldOf(run.log), ElementsAre("_LINE_SELECT_ selection [8]", "_LINE_SELECT_ selection [8 12]",
                                           "_LINE_SELECT_ selection []", "ClearSelection selection []",
                                           "_LINE_SELECT_ selection [2 3 4]", "_LINE_SELECT_ selection []",
                                           "ClearSelection selection []"))
      << LogText(run);

  const CSelectionStep steps[] = {{"Clicked", "[8]", {8}, {7, 9}},
                                  {"ShiftClicked", "[8 12]", {8, 12}, {7, 9, 11, 13}},
                                  {"Rectangle", "[2 3 4]", {2, 3, 4}, {1, 5, 8, 12}},
                                  {"Cleared", "[]", {}, {2, 3, 4, 8, 12}}};
  for (const CSelectionStep& step : steps) {
    SCOPED_TRACE(step.shot);
    const CScreenshot image(shots.File(step.shot));
    ASSERT_EQ(image.Width(), kBaseWidth) << "no shot\n" << LogText(run);
    ExpectSectionsShown(image, mold, step.red, kRed);
    ExpectSectionsShown(image, mold, step.white, kWhite);
  }
  ExpectEndedByTheUser(run);
}

// ---------------------------------------------------------------------------------------------------
// The mold pipeline's modifiers at work, each run with one of them active: the user selects
// sections in the garment view, works the modifier's panel in the left column, and undoes and
// redoes from the TopBar. The places come from a first run of the same tree, which logs them.

// Moved by `distance` along the normal it had before: every point by the same vector, within float
// rounding.
void ExpectMovedAlongNormal(const CSectionPoints& before, const CSectionPoints& after, float distance) {
  ASSERT_EQ(after.points.size(), before.points.size());
  ASSERT_FALSE(before.points.empty());
  for (std::size_t i = 0; i < before.points.size(); ++i) {
    const CVec moved = after.points[i] - before.points[i];
    const CVec expected{before.normal.x * distance, before.normal.y * distance, before.normal.z * distance};
    EXPECT_NEAR(moved.x, expected.x, 1e-4f) << "point " << i << " moved by " << moved;
    EXPECT_NEAR(moved.y, expected.y, 1e-4f) << "point " << i << " moved by " << moved;
    EXPECT_NEAR(moved.z, expected.z, 1e-4f) << "point " << i << " moved by " << moved;
  }
}

// The logged normal is the unit normal of the section's plane.
void ExpectNormalOfItsPlane(const CSectionPoints& section) {
  EXPECT_NEAR(Dot(section.normal, section.normal), 1.0f, 1e-5f) << section.normal;
  for (const CVec& p : section.points) EXPECT_NEAR(Dot(p - section.points.front(), section.normal), 0.0f, 1e-3f) << p;
}

// The shift panel's amount is the mean of the selected sections' amounts times 100, and the knob
// dragged from the middle to the right end adds 1 to it: 20 units along the normal.
TEST(GarmentRun, TheShiftSliderMovesASelectedSectionAlongItsNormalAndTheTopBarUndoesAndRedoesIt) {
  constexpr int kSection = 10;
  const CSettings settings = {{kActiveModifierSetting, kShiftModifier}, {kWatchedSectionsSetting, std::to_string(kSection)}};
  CShotFolder shots;
  const LauncherRun first = RunGarment(shots, QuitAt(40), {}, settings);
  const CMoldOnScreen mold = MoldOnScreen(first.log);
  ASSERT_THAT(mold.sections, SizeIs(kNumSections)) << LogText(first);
  const auto [slider, knob, middle, rightEnd] = ShiftSliderOf(first.log);
  ASSERT_GT(slider.width, knob.width) << LogText(first);
  ASSERT_NEAR(middle.x, slider.Centre().x, 1) << "the knob starts in the middle";
  const CPoint reset = WidgetOf(first.log, "resetButton").Centre();

  const std::string script = Click(50, PixelOf(mold.Of(kSection, 16))) + Drag(60, middle, rightEnd) +
                             Click(76, Centre(kUndo.box)) + Click(90, Centre(kRedo.box)) +
                             Drag(104, rightEnd, {rightEnd.x + 60, rightEnd.y}) + Click(120, reset) +
                             Click(134, Centre(kUndo.box)) + QuitAt(150);
  const LauncherRun run = RunGarment(shots, script, {{"Shifted", 70}, {"Undone", 84}}, settings);
  ExpectMoldShown(run);
  EXPECT_THAT(LinesStartingWith(run.log, kPipelineLine),
              ElementsAre(StartsWith("pipeline modifiers 4 active Move Section Through Normal Modifier")))
      << LogText(run);
  EXPECT_THAT(SelectionsOf(run.log), ElementsAre("[]", "[10]")) << LogText(run);

  // The steps, each read a few frames after the input that made it.
  const struct {
    const char* step;
    long frame;
  } kSelected{"selected", 56}, kShifted{"shifted", 70}, kUndone{"undone", 84}, kRedone{"redone", 98},
      kBeyond{"dragged beyond the end", 114}, kReset{"reset", 128}, kResetUndone{"reset undone", 142};
  const CSectionPoints before = SectionPointsAt(run.log, kSection, kSelected.frame);
  ASSERT_THAT(before.points, SizeIs(32)) << LogText(run);
  ExpectNormalOfItsPlane(before);
  {
    SCOPED_TRACE(kShifted.step);
    ExpectMovedAlongNormal(before, SectionPointsAt(run.log, kSection, kShifted.frame), 20);
    EXPECT_EQ(LoggedAt(run.log, kShiftTextLine, kShifted.frame), "100");
    EXPECT_THAT(PipelineToldAfter(run.log, 60), Contains(StartsWith("UpdateFabricPipeline"))) << "an evaluation followed";
  }
  EXPECT_EQ(SectionPointsAt(run.log, kSection, kUndone.frame).points, before.points) << "Undo puts the very points back";
  const CSectionPoints redone = SectionPointsAt(run.log, kSection, kRedone.frame);
  {
    SCOPED_TRACE(kRedone.step);
    ExpectMovedAlongNormal(before, redone, 20);
  }
  EXPECT_EQ(SectionPointsAt(run.log, kSection, kBeyond.frame).points, redone.points) << "the amount stays at 1";
  EXPECT_EQ(LoggedAt(run.log, kShiftTextLine, kBeyond.frame), "100");
  {
    SCOPED_TRACE(kReset.step);
    ExpectMovedAlongNormal(before, SectionPointsAt(run.log, kSection, kReset.frame), 0);
    EXPECT_EQ(LoggedAt(run.log, kShiftTextLine, kReset.frame), "0");
  }
  {
    // One Undo takes the whole reset back: one entry.
    SCOPED_TRACE(kResetUndone.step);
    ExpectMovedAlongNormal(before, SectionPointsAt(run.log, kSection, kResetUndone.frame), 20);
    const std::string beforeReset = LoggedAt(run.log, kUndoTopLine, kBeyond.frame);
    EXPECT_NE(LoggedAt(run.log, kUndoTopLine, kReset.frame), beforeReset);
    EXPECT_EQ(LoggedAt(run.log, kUndoTopLine, kResetUndone.frame), beforeReset);
  }
  EXPECT_EQ(LoggedAt(run.log, kUndoTopLine, kUndone.frame), "none") << "the drag was the only entry";

  // The frames: the selected curve red at its new place and gone from the old one; after Undo back.
  const CMoldOnScreen shifted = MoldOnScreen(run.log, kShifted.frame);
  const CMoldOnScreen undone = MoldOnScreen(run.log, kUndone.frame);
  ASSERT_FALSE(shifted.sections.at(kSection) == mold.sections.at(kSection)) << "the curve moved on the screen";
  ASSERT_TRUE(undone.sections.at(kSection) == mold.sections.at(kSection));
  const CScreenshot shiftedImage(shots.File("Shifted"));
  const CScreenshot undoneImage(shots.File("Undone"));
  ASSERT_EQ(shiftedImage.Width(), kBaseWidth) << LogText(run);
  ASSERT_EQ(undoneImage.Width(), kBaseWidth) << LogText(run);
  int clearSeen = 0, redSeen = 0;
  for (std::size_t point = 0; point < mold.sections.at(kSection).size(); ++point) {
    const CPlace now = shifted.sections.at(kSection)[point];
    const CPlace was = mold.Of(kSection, static_cast<int>(point));
    // Where no other curve passes near.
    if (DistanceToCurves(shifted, now, kSection) > 3) {
      ++redSeen;
      EXPECT_TRUE(ShowsAround(shiftedImage, now, kRed)) << "point " << point << " at " << now << ": " << At(shiftedImage, PixelOf(now).x, PixelOf(now).y);
    }
    if (DistanceToCurves(shifted, was) > 3) {
      ++clearSeen;
      EXPECT_TRUE(ShowsOnlyAround(shiftedImage, was, kClear)) << "point " << point << " was at " << was << ": " << At(shiftedImage, PixelOf(was).x, PixelOf(was).y);
    }
    if (DistanceToCurves(undone, was, kSection) > 3) {
      EXPECT_TRUE(ShowsAround(undoneImage, was, kRed)) << "undone: point " << point << " at " << was;
    }
  }
  EXPECT_GE(redSeen, 8) << "too few points away from other curves";
  EXPECT_GE(clearSeen, 8) << "too few old places away from every curve";
  ExpectEndedByTheUser(run);
}

// Sections 3 and 5 switched off by "deleteButton" (their curves dark blue, the strips on them empty
// after the evaluation), back by Undo, off again by Redo; section 3, still pickable while off,
// selected and switched on by "restoreButton"; every section on by "resetButton" with nothing
// selected, in one undo entry.
TEST(GarmentRun, TheDeleteSectionPanelSwitchesSectionsOffAndOnAndTheTopBarUndoesAndRedoesIt) {
  const CSettings settings = {{kActiveModifierSetting, kDeleteSectionModifier}, {kWatchedSectionsSetting, "3/5"}};
  CShotFolder shots;
  const LauncherRun first = RunGarment(shots, QuitAt(40), {}, settings);
  const CMoldOnScreen mold = MoldOnScreen(first.log);
  ASSERT_THAT(mold.sections, SizeIs(kNumSections)) << LogText(first);
  const CPoint deleteButton = WidgetOf(first.log, "deleteButton").Centre();
  const CPoint restoreButton = WidgetOf(first.log, "restoreButton").Centre();
  const CPoint resetButton = WidgetOf(first.log, "resetButton").Centre();
  const CPoint onSection3 = PixelOf(mold.Of(3, 16));

  const std::string script = Click(50, onSection3) + Line(58, "key down Left_Shift") + Click(59, PixelOf(mold.Of(5, 16))) +
                             Line(64, "key up Left_Shift") + Click(70, deleteButton) + Click(86, Centre(kUndo.box)) +
                             Click(100, Centre(kRedo.box)) + Click(114, onSection3) + Click(124, restoreButton) +
                             Click(138, resetButton) + Click(152, Centre(kUndo.box)) + QuitAt(166);
  const LauncherRun run = RunGarment(shots, script, {{"Deleted", 80}, {"DeleteUndone", 94}}, settings);
  ExpectMoldShown(run);
  EXPECT_THAT(LinesStartingWith(run.log, kPipelineLine), ElementsAre(StartsWith("pipeline modifiers 4 active Delete Section Modifier")))
      << LogText(run);
  // Every button clears the selection.
  EXPECT_THAT(SelectionsOf(run.log), ElementsAre("[]", "[3]", "[3 5]", "[]", "[3]", "[]")) << LogText(run);

  const std::string allOn(kNumSections, '1');
  std::string off35 = allOn, off5 = allOn;
  off35[3] = off35[5] = off5[5] = '0';
  const std::map<int, int> full3 = StripVerticesAt(run.log, 3, 48);
  const std::map<int, int> full5 = StripVerticesAt(run.log, 5, 48);
  ASSERT_THAT(full3, ElementsAre(::testing::Pair(2, ::testing::Gt(0)), ::testing::Pair(3, ::testing::Gt(0)))) << LogText(run);
  ASSERT_THAT(full5, ElementsAre(::testing::Pair(4, ::testing::Gt(0)), ::testing::Pair(5, ::testing::Gt(0)))) << LogText(run);
  const std::map<int, int> empty3{{2, 0}, {3, 0}}, empty5{{4, 0}, {5, 0}};
  const struct {
    const char* step;
    long frame;
    std::string states;
    std::map<int, int> strips3, strips5;
  } steps[] = {{"selected", 66, allOn, full3, full5},     {"deleted", 80, off35, empty3, empty5},
               {"undone", 94, allOn, full3, full5},       {"redone", 108, off35, empty3, empty5},
               {"restored 3", 132, off5, full3, empty5},  {"reset", 146, allOn, full3, full5},
               // The reset's Undo marks no section changed, yet the delete's marks stay while the
               // modifier is active: the evaluation empties section 5's strips again.
               {"reset undone", 160, off5, full3, empty5}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    EXPECT_EQ(LoggedAt(run.log, kStatesLine, step.frame), step.states);
    EXPECT_EQ(StripVerticesAt(run.log, 3, step.frame), step.strips3) << "the strips on section 3";
    EXPECT_EQ(StripVerticesAt(run.log, 5, step.frame), step.strips5) << "the strips on section 5";
  }
  EXPECT_THAT(PipelineToldAfter(run.log, 70), Contains(StartsWith("UpdateFabricPipeline"))) << "an evaluation followed";
  // One Undo takes the whole reset back: one entry.
  const std::string beforeReset = LoggedAt(run.log, kUndoTopLine, 132);
  EXPECT_NE(LoggedAt(run.log, kUndoTopLine, 146), beforeReset);
  EXPECT_EQ(LoggedAt(run.log, kUndoTopLine, 160), beforeReset);

  const struct {
    const char* shot;
    std::vector<int> off;
    std::vector<int> white;
  } shotSteps[] = {{"Deleted", {3, 5}, {2, 4, 6}}, {"DeleteUndone", {}, {2, 3, 4, 5, 6}}};
  for (const auto& step : shotSteps) {
    SCOPED_TRACE(step.shot);
    const CScreenshot image(shots.File(step.shot));
    ASSERT_EQ(image.Width(), kBaseWidth) << "no shot\n" << LogText(run);
    ExpectSectionsShown(image, mold, step.off, kSwitchedOff);
    ExpectSectionsShown(image, mold, step.white, kWhite);
  }
  ExpectEndedByTheUser(run);
}

// ---------------------------------------------------------------------------------------------------
// On a desktop, once: XTest's click on section 8's curve selects it.
class GarmentRunDesktop : public CRunTreeDesktopTest {};

TEST_F(GarmentRunDesktop, APersonsClickOnSection8SelectsIt) {
  PrepareGarmentTree(tree);
  launcher = tree.Launch({{"VARNOTH_FRAME_MS", "20"}});
  ASSERT_FALSE(WaitForLineStartingWith(tree, kLoadedLine).empty()) << ::testing::PrintToString(tree.Log());
  // The points are placed in the frame the mold comes, the host having sized the view before; the
  // selection follows them in that frame's readings, so the program may still be writing them
  // until it comes.
  ASSERT_FALSE(WaitForLineStartingWith(tree, kSelectionLine).empty()) << ::testing::PrintToString(tree.Log());
  window = x.WaitForWindow(kTitle);
  ASSERT_NE(window, 0u) << "no window titled " << kTitle;
  x.Focus(window);
  const CMoldOnScreen mold = MoldOnScreen(tree.Log());
  ASSERT_THAT(mold.sections, SizeIs(kNumSections)) << ::testing::PrintToString(tree.Log());

  Click(PixelOf(mold.Of(8, 16)));
  Await("selection [8]");
  EXPECT_THAT(Since(kToldLine), ElementsAre(StartsWith("mold told _LINE_SELECT_ selection [8]")));
  EXPECT_EQ(MoldOnScreen(tree.Log()).lastChange, mold.lastChange) << "the points moved";

  Click(Centre(kQuit.box));
  const LauncherRun run = tree.Finish(launcher);
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  EXPECT_THAT(LinesStartingWith(run.log, kReleasedLine), SizeIs(1)) << LogText(run);
}

}  // namespace
