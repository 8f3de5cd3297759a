// The loose modifier as a person meets it in the real program, active in the garment fixture's mold
// pipeline: its templates panel in the left column lists the generated mold's loose templates and
// previews the chosen one, the mold's selected sections in red (headless, with the input script and
// saved frames); and, on a desktop through XTest, a loose tool chosen by its button, sections
// selected by a rectangle and loosened by the slider, the TopBar's Undo and Redo, reset all,
// symmetry, and a template saved and listed again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "GarmentDesktopSupport.h"

namespace {

using namespace GarmentRunSupport;
using ::testing::ElementsAre;
using ::testing::SizeIs;

namespace fs = std::filesystem;

constexpr char kTemplatesFolder[] = "Dat/Molds/Torso/LooseTemplates/";

// ---------------------------------------------------------------------------------------------------
// The templates' files as the test reads them: per section its points, empty without data.
using CTemplatePoints = std::vector<std::vector<CVec>>;

CTemplatePoints ReadTemplate(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const auto read = [&](void* into, std::size_t bytes) { in.read(static_cast<char*>(into), static_cast<std::streamsize>(bytes)); };
  std::uint16_t reserved = 0, count = 0;
  read(&reserved, 2);
  read(&count, 2);
  CTemplatePoints sections(in ? count : 0);
  for (std::vector<CVec>& points : sections) {
    std::uint8_t hasData = 0;
    read(&hasData, 1);
    if (hasData == 0) continue;
    std::uint16_t pointCount = 0;
    read(&pointCount, 2);
    points.resize(pointCount);
    for (CVec& p : points) read(&p, sizeof p);
  }
  if (!in) ADD_FAILURE() << "cannot read " << file;
  return sections;
}

// Where a point loosened by `weight` toward the template lands: the base plus the weight times the
// template's displacement, in single precision.
CVec Loosened(const CVec& base, const CVec& target, float weight) {
  const CVec displacement = target - base;
  return {weight * displacement.x + base.x, weight * displacement.y + base.y, weight * displacement.z + base.z};
}

void ExpectLoosened(const CSectionPoints& base, const std::vector<CVec>& target, float weight, const CSectionPoints& now) {
  ASSERT_THAT(now.points, SizeIs(base.points.size()));
  ASSERT_THAT(target, SizeIs(base.points.size()));
  for (std::size_t k = 0; k < base.points.size(); ++k) {
    const CVec expected = Loosened(base.points[k], target[k], weight);
    EXPECT_NEAR(now.points[k].x, expected.x, 1e-4f) << "point " << k << " weight " << weight;
    EXPECT_NEAR(now.points[k].y, expected.y, 1e-4f) << "point " << k << " weight " << weight;
    EXPECT_NEAR(now.points[k].z, expected.z, 1e-4f) << "point " << k << " weight " << weight;
  }
}

// ---------------------------------------------------------------------------------------------------
// The preview's colours: the template's strips 0.95 opaque over the preview viewport's clear colour.
constexpr float kPlain[3] = {0.01f, 0.0f, 0.95f};
constexpr float kHighlight[3] = {0.95f, 0.0f, 0.01f};
constexpr float kPreviewClear[3] = {0.2f, 0.22f, 0.26f};
constexpr float kLayerAlpha = 0.95f;

CRgb OverTheClearColour(const float (&colour)[3]) {
  float shown[3];
  for (int c = 0; c < 3; ++c) shown[c] = kLayerAlpha * colour[c] + (1 - kLayerAlpha) * kPreviewClear[c];
  return Byte(shown[0], shown[1], shown[2]);
}

// How many pixels of the rectangle show the colour.
int PixelsNear(const CScreenshot& image, const CRect& area, const CRgb& colour) {
  int count = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) count += Near(At(image, x, y), colour, 3) ? 1 : 0;
  }
  return count;
}

// How many pixels of the rectangle differ between two frames.
int PixelsChanged(const CScreenshot& a, const CScreenshot& b, const CRect& area) {
  int count = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) count += At(a, x, y) == At(b, x, y) ? 0 : 1;
  }
  return count;
}

const CSettings kLooseActive = {{kActiveModifierSetting, kLooseModifier}};

// The generated mold's strips: 15 between the torso's 16 rings of 32 points, 7 along each arm's 8
// rings of 16, two triangles per point step. "flared" holds data for torso rings 0 to 7 only.
constexpr int kAllFaces = 15 * 64 + 14 * 32;
constexpr int kFlaredFaces = 7 * 64;

// "default" comes first whatever the disk's order; choosing "flared" shows its preview, the arms
// absent; selecting torso section 2 in the garment view turns its strips red in the preview, and
// selecting arm section 18 (no data in "flared") changes no colour there.
TEST(GarmentRunLoose, TheTemplatesPanelListsTheMoldsTemplatesAndPreviewsTheChosenOneWithTheSelectionInRed) {
  CShotFolder shots;
  const LauncherRun first = RunGarment(shots, QuitAt(40), {}, kLooseActive);
  EXPECT_THAT(LinesStartingWith(first.log, kPipelineLine), ElementsAre(StartsWith("pipeline modifiers 4 active Loose Section Modifier")))
      << LogText(first);
  ASSERT_EQ(LoggedAt(first.log, kTemplatesLine, 40), "[default flared]") << LogText(first);
  EXPECT_EQ(LoggedAt(first.log, kPreviewFacesLine, 40), std::to_string(kAllFaces)) << "\"default\" is current";
  const CMoldOnScreen mold = MoldOnScreen(first.log);
  ASSERT_THAT(mold.sections, SizeIs(kNumSections)) << LogText(first);
  const CPoint flared = WidgetOf(first.log, "template flared").Centre();
  const CRect preview = WidgetOf(first.log, "LoosePluginViewport2Container");

  const std::string script = Click(50, flared) + Click(66, PixelOf(mold.Of(2, 16))) + Click(80, PixelOf(mold.Of(18, 4))) + QuitAt(100);
  const LauncherRun run = RunGarment(shots, script, {{"Flared", 60}, {"Section2", 74}, {"Section18", 88}}, kLooseActive);
  EXPECT_EQ(LoggedAt(run.log, kPreviewFacesLine, 60), std::to_string(kFlaredFaces)) << LogText(run);
  EXPECT_THAT(SelectionsOf(run.log), ElementsAre("[]", "[2]", "[18]")) << LogText(run);

  const CScreenshot flaredImage(shots.File("Flared"));
  const CScreenshot section2Image(shots.File("Section2"));
  const CScreenshot section18Image(shots.File("Section18"));
  for (const CScreenshot* image : {&flaredImage, &section2Image, &section18Image}) ASSERT_EQ(image->Width(), kBaseWidth) << LogText(run);
  const CRgb plain = OverTheClearColour(kPlain);
  const CRgb highlight = OverTheClearColour(kHighlight);
  EXPECT_GT(PixelsNear(flaredImage, preview, plain), 500) << "the preview in the plain colour";
  EXPECT_EQ(PixelsNear(flaredImage, preview, highlight), 0) << "nothing selected yet";
  EXPECT_GT(PixelsNear(section2Image, preview, highlight), 100) << "section 2's strips in red";
  EXPECT_LT(PixelsNear(section2Image, preview, plain), PixelsNear(flaredImage, preview, plain));
  EXPECT_EQ(PixelsChanged(flaredImage, section18Image, preview), 0) << "a section without data changes no colour";
  ExpectEndedByTheUser(run);
}

// The arm's rings show as upright strokes side by side: a box around the middle of the first two,
// from a little outside ring 16 to halfway to ring 18, crosses those two only.
float ColumnOf(const CMoldOnScreen& mold, int section) {
  float sum = 0;
  for (const CPlace& p : mold.sections.at(section)) sum += p.x;
  return sum / static_cast<float>(mold.sections.at(section).size());
}
CExtent ArmRectangle(const CMoldOnScreen& mold) {
  const float first = ColumnOf(mold, 16), second = ColumnOf(mold, 17), third = ColumnOf(mold, 18);
  float top = 1e9f, bottom = -1e9f;
  for (const CPlace& p : mold.sections.at(16)) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const float middle = (top + bottom) / 2, quarter = (bottom - top) / 4;
  CExtent box{first - 0.3f * (second - first), middle - quarter, second + 0.5f * (third - second), middle + quarter};
  if (box.left > box.right) std::swap(box.left, box.right);
  return box;
}

// ---------------------------------------------------------------------------------------------------
// On a desktop: a person loosens sections through XTest, step by step, each step awaited in the log.
class GarmentRunDesktopLoose : public CGarmentDesktopTest {
protected:
  // The window's frame on the screen shows the sections' curves red at their logged places, at
  // least at eight points of each away from other curves; the screen is read until it does, as a
  // person looks once the frame is drawn.
  bool ShowsSectionsRed(const std::vector<int>& sections) {
    const CMoldOnScreen mold = MoldOnScreen(tree.Log());
    return ScreenShows([&](const Varnoth::Platform::Testing::CScreenshot& screen) {
      for (int section : sections) {
        int red = 0;
        for (const CPlace& p : mold.sections.at(section)) {
          if (DistanceToCurves(mold, p, section) <= 3) continue;
          red += ShowsNear(screen, p, kRed) ? 1 : 0;
        }
        if (red < 8) return false;
      }
      return true;
    });
  }
};

// Linear1 over torso sections 1 to 5 (in selection order) writes the weights 1, 0.75, 0.5, 0.25
// and 0 once the slider reaches 1: every point sits at its base plus that weight times "default"'s
// displacement, and section 6 stays. Undo and Redo bring back both ends with the slider's; a drag
// that ends where it started records nothing; reset all zeroes the weights in one undo entry;
// symmetry copies the left arm's weights onto the right arm; save writes "prueba1", which reload
// lists.
TEST_F(GarmentRunDesktopLoose, APersonLoosensSectionsWithALooseToolUndoesRedoesResetsMirrorsAndSaves) {
  PrepareGarmentTree(tree);
  const CTemplatePoints target = ReadTemplate(tree.Folder() / kTemplatesFolder / "default.pkt");
  ASSERT_THAT(target, SizeIs(kNumSections));
  ASSERT_TRUE(Launch({{kActiveModifierSetting, kLooseModifier}, {kWatchedSectionsSetting, "1/2/3/4/5/6/16/17/24/25"}}));
  ASSERT_FALSE(WaitForLineStartingWith(tree, kTemplatesLine).empty()) << ::testing::PrintToString(tree.Log());
  const CMoldOnScreen mold = MoldOnScreen(tree.Log());
  ASSERT_THAT(mold.sections, SizeIs(kNumSections)) << ::testing::PrintToString(tree.Log());
  std::map<int, CSectionPoints> base;
  for (int section : {1, 2, 3, 4, 5, 6, 16, 17, 24, 25}) base[section] = PointsNow(section);

  // The tool, then a rectangle from left of the torso between rings 0 and 1 to inside its left
  // side between rings 5 and 6.
  Click(Widget("Linear1LooseTool").Centre());
  AwaitFrames(2);
  const CExtent torso = TorsoExtent(mold);
  CExtent rectangle{torso.left - 30, (mold.RowOf(5) + mold.RowOf(6)) / 2, torso.left + 20, (mold.RowOf(0) + mold.RowOf(1)) / 2};
  if (rectangle.top > rectangle.bottom) std::swap(rectangle.top, rectangle.bottom);
  ASSERT_EQ(SectionsCrossing(mold, rectangle), "[1 2 3 4 5]");
  SelectByRectangle(rectangle);
  Await("selection [1 2 3 4 5]");

  // The slider from its start (0) to past its right end (1).
  const CRect slider = Widget("looseSlider");
  const CRect knob = Widget("looseSlider.SliderButton");
  const CPoint rightEnd{static_cast<int>(std::lround(slider.x + slider.width - knob.width / 2)), knob.Centre().y};
  DragThrough({knob.Centre(), slider.Centre(), {rightEnd.x + 40, rightEnd.y}});
  Await(kUndoTopLine);
  const std::string afterDrag = Logged(kUndoTopLine);
  EXPECT_EQ(Logged(kLooseTextLine), "100");
  const float weights[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
  std::map<int, CSectionPoints> loosened;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("section " + std::to_string(k + 1));
    loosened[k + 1] = PointsNow(k + 1);
    ExpectLoosened(base[k + 1], target[static_cast<std::size_t>(k + 1)], weights[k], loosened[k + 1]);
  }
  EXPECT_EQ(PointsNow(6).points, base[6].points) << "section 6 stays";
  EXPECT_TRUE(ShowsSectionsRed({1, 2, 3})) << "the curves at their new places";

  Click(Centre(kUndo.box));
  Await(kLooseTextLine + std::string("0"));
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(PointsNow(s).points, base[s].points) << "undone: section " << s;
  Click(Centre(kRedo.box));
  Await(kLooseTextLine + std::string("100"));
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(PointsNow(s).points, loosened[s].points) << "redone: section " << s;

  // Away and back to the same value: nothing recorded, as the next command's single entry shows.
  const std::size_t beforeNoOp = tree.Log().size();
  DragThrough({Widget("looseSlider.SliderButton").Centre(), slider.Centre(), {rightEnd.x + 40, rightEnd.y}});
  AwaitFrames(3);
  Click(Widget("resetAllButton").Centre());
  Await(kUndoTopLine);
  EXPECT_THAT(Since(beforeNoOp, kUndoTopLine), SizeIs(1)) << "the drag back to its start recorded nothing";
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(PointsNow(s).points, base[s].points) << "reset all: section " << s;
  EXPECT_EQ(Logged(kLooseTextLine), "0");
  Click(Centre(kUndo.box));
  Await(kUndoTopLine + afterDrag);
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(PointsNow(s).points, loosened[s].points) << "reset all undone: section " << s;

  // The left arm's first two rings loosened fully by the constant tool, then mirrored.
  ASSERT_EQ(SectionsCrossing(mold, ArmRectangle(mold)), "[16 17]");
  Click(Widget("ConstantLooseTool").Centre());
  Click(Widget("template default").Centre());
  SelectByRectangle(ArmRectangle(mold));
  Await("selection [16 17]");
  Click(Widget("looseButton").Centre());
  Await(kUndoTopLine);
  for (int s : {16, 17}) {
    SCOPED_TRACE("section " + std::to_string(s));
    ExpectLoosened(base[s], target[static_cast<std::size_t>(s)], 1.0f, PointsNow(s));
  }
  EXPECT_EQ(PointsNow(24).points, base[24].points) << "the mirror waits for the command";
  Click(Widget("symmetryButton").Centre());
  Await(kUndoTopLine);
  for (int s : {24, 25}) {
    SCOPED_TRACE("mirror section " + std::to_string(s));
    ExpectLoosened(base[s], target[static_cast<std::size_t>(s)], 1.0f, PointsNow(s));
  }

  // The mold's shape as a template of its own, listed once the panel reloads.
  const fs::path saved = tree.Folder() / kTemplatesFolder / "prueba1.pkt";
  Click(Widget("saveButton").Centre());
  EXPECT_TRUE(WaitForLog(tree, [&](const std::vector<std::string>&) { return fs::exists(saved) && fs::file_size(saved) > 4; }));
  AwaitFrames(2);
  const CTemplatePoints written = ReadTemplate(saved);
  ASSERT_THAT(written, SizeIs(kNumSections));
  EXPECT_EQ(written[24], PointsNow(24).points) << "the mirrored ring as the mold holds it";
  Click(Widget("reloadButton").Centre());
  Await(kTemplatesLine + std::string("[default flared prueba1]"));

  Click(Centre(kQuit.box));
  const LauncherRun run = tree.Finish(launcher);
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  EXPECT_THAT(LinesStartingWith(run.log, kReleasedLine), SizeIs(1)) << LogText(run);
}

}  // namespace
