// The garment plug-in as a person meets it in the real program: `mirevo++` with the real root, the
// application, the viewport library, this plug-in and the generated mold, and the garment fixture
// plug-in (tests/fixture/), which shows the mold in the garment view and logs the mold's selection
// and where each section point lands in the frame. Every edit is the user's: without a display the
// input script clicks, drags and presses keys at numbered frames on the stepped clock and the named
// frames are saved; on a desktop (a virtual X server) XTest clicks once. Every check is a logged
// value or a pixel at a logged place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AppRunLayout.h"
#include "AppRunSupport.h"
#include "DesktopRun.h"
#include "GarmentRunLayout.h"
#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::AppTesting;
using namespace Mirevo::GarmentTesting;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using ::testing::StartsWith;

// ---------------------------------------------------------------------------------------------------
// Colours.
const CRgb kClear = Byte(kGarmentClear[0], kGarmentClear[1], kGarmentClear[2]);
const CRgb kWhite = RgbOf(kCurveColour);
const CRgb kRed = RgbOf(kSelectedColour);

// ---------------------------------------------------------------------------------------------------
// What the fixture logged.

// The frame a line ends with (" in frame <n>"); -1 without one.
long FrameOf(const std::string& line) {
  const std::size_t at = line.rfind(kFrameSuffix);
  return at == std::string::npos ? -1 : std::stol(line.substr(at + std::string(kFrameSuffix).size()));
}

// A line without its frame.
std::string WithoutFrame(const std::string& line) { return line.substr(0, line.rfind(kFrameSuffix)); }

// A place in the frame, in pixels whose centres have whole numbers.
struct CPlace {
  float x = 0;
  float y = 0;
  bool operator==(const CPlace&) const = default;
};
CPoint PixelOf(const CPlace& p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }
std::ostream& operator<<(std::ostream& out, const CPlace& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// The mold as the view shows it: the places of each section's points last logged, and the frame of
// the last change.
struct CMoldOnScreen {
  std::map<int, std::vector<CPlace>> sections;
  long lastChange = -1;

  CPlace Of(int section, int point) const {
    const auto found = sections.find(section);
    if (found == sections.end() || point >= static_cast<int>(found->second.size())) {
      ADD_FAILURE() << "no place for section " << section << " point " << point;
      return {};
    }
    return found->second[static_cast<std::size_t>(point)];
  }
  // The mean height of a section's points.
  float RowOf(int section) const {
    float sum = 0;
    for (const CPlace& p : sections.at(section)) sum += p.y;
    return sum / static_cast<float>(sections.at(section).size());
  }
};

// "section <i> at x,y x,y ... in frame <n>"
CMoldOnScreen MoldOnScreen(const std::vector<std::string>& log) {
  CMoldOnScreen mold;
  for (const std::string& line : LinesStartingWith(log, kSectionLine)) {
    std::istringstream words(WithoutFrame(line).substr(std::string(kSectionLine).size()));
    int section = -1;
    std::string at;
    words >> section >> at;
    std::vector<CPlace> places;
    for (std::string word; words >> word;) {
      CPlace p;
      if (std::sscanf(word.c_str(), "%f,%f", &p.x, &p.y) == 2) places.push_back(p);
    }
    mold.sections[section] = std::move(places);
    mold.lastChange = std::max(mold.lastChange, FrameOf(line));
  }
  return mold;
}

// The selections logged, "[8 12]", in order.
std::vector<std::string> SelectionsOf(const std::vector<std::string>& log) {
  std::vector<std::string> selections;
  for (const std::string& line : LinesStartingWith(log, kSelectionLine)) {
    selections.push_back(WithoutFrame(line).substr(std::string("selection ").size()));
  }
  return selections;
}

// What the objects connected to the mold heard, "_LINE_SELECT_ selection [8]", in order.
std::vector<std::string> ToldOf(const std::vector<std::string>& log) {
  std::vector<std::string> told;
  for (const std::string& line : LinesStartingWith(log, kToldLine)) {
    told.push_back(WithoutFrame(line).substr(std::string(kToldLine).size()));
  }
  return told;
}

// ---------------------------------------------------------------------------------------------------
// Pixels at logged places.

// A curve one pixel wide passes within one pixel of its points.
bool ShowsAround(const CScreenshot& image, const CPlace& place, const CRgb& colour) {
  const CPoint centre = PixelOf(place);
  for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
    for (int x = centre.x - 1; x <= centre.x + 1; ++x) {
      if (Near(At(image, x, y), colour)) return true;
    }
  }
  return false;
}

// The torso's rings around the body, projected: the smallest box holding their points.
struct CExtent {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};
CExtent TorsoExtent(const CMoldOnScreen& mold) {
  CExtent extent;
  for (int section = 0; section < kTorsoSections; ++section) {
    for (const CPlace& p : mold.sections.at(section)) {
      extent.left = std::min(extent.left, p.x);
      extent.right = std::max(extent.right, p.x);
      extent.top = std::min(extent.top, p.y);
      extent.bottom = std::max(extent.bottom, p.y);
    }
  }
  return extent;
}

// The smallest distance from a pixel to any logged point of the mold.
float DistanceToMold(const CMoldOnScreen& mold, CPoint p) {
  float nearest = 1e9f;
  for (const auto& [section, places] : mold.sections) {
    for (const CPlace& q : places) nearest = std::min(nearest, std::hypot(q.x - static_cast<float>(p.x), q.y - static_cast<float>(p.y)));
  }
  return nearest;
}

// Whether the segment a-b meets the box (Liang-Barsky clipping).
bool SegmentMeetsBox(const CPlace& a, const CPlace& b, const CExtent& box) {
  float enter = 0, leave = 1;
  const float d[2] = {b.x - a.x, b.y - a.y};
  const float low[2] = {box.left - a.x, box.top - a.y};
  const float high[2] = {box.right - a.x, box.bottom - a.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (low[axis] > 0 || high[axis] < 0) return false;
      continue;
    }
    float t0 = low[axis] / d[axis], t1 = high[axis] / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// The sections whose closed curve crosses the box, ascending: what a rectangle drawn over it selects.
std::string SectionsCrossing(const CMoldOnScreen& mold, const CExtent& box) {
  std::string crossing;
  for (const auto& [section, places] : mold.sections) {
    bool crosses = false;
    for (std::size_t i = 0; i < places.size() && !crosses; ++i) {
      crosses = SegmentMeetsBox(places[i], places[(i + 1) % places.size()], box);
    }
    if (crosses) crossing += (crossing.empty() ? "" : " ") + std::to_string(section);
  }
  return "[" + crossing + "]";
}

// ---------------------------------------------------------------------------------------------------
// Runs.

void PrepareGarmentTree(CRunTree& tree) {
  tree.AddProductPlugins({"Mirevo++.Root", "Mirevo++.App", "Viewport", "Mirevo++.3D"});
  tree.AddStandIns(GARMENT_FIXTURE_DIR, {kGarmentFixtureModule});
  tree.CopyFromBuiltRunTree("Dat");
}

constexpr int kSafetyEnd = 300;

LauncherRun RunGarment(const CShotFolder& shots, const std::string& script, const std::vector<std::pair<std::string, int>>& frames) {
  CRunTree tree({});
  PrepareGarmentTree(tree);
  return StartHeadless(tree, shots, script, frames, {}, kSafetyEnd);
}

// Loaded whole, in a view of the application's main view's place, at the first frame the view
// exists; its points placed from then on.
void ExpectMoldShown(const LauncherRun& run) {
  EXPECT_THAT(LinesStartingWith(run.log, kLoadedLine),
              ElementsAre(StartsWith("mold loaded true sections " + std::to_string(kNumSections) + " strips " +
                                     std::to_string(kNumStrips) + kFrameSuffix)))
      << LogText(run);
  const std::vector<std::string> places = LinesStartingWith(run.log, kViewPlaceLine);
  ASSERT_FALSE(places.empty()) << LogText(run);
  EXPECT_EQ(WithoutFrame(places.back()), std::string(kViewPlaceLine) + std::to_string(kMainView.x) + " " +
                                              std::to_string(kMainView.y) + " " + std::to_string(kMainView.width) + " " +
                                              std::to_string(kMainView.height));
}

// A clean end by the user's Quit: exit code 0, "ShutDownApp" heard once well before the safety end,
// and the mold released in that teardown.
void ExpectEndedByTheUser(const LauncherRun& run) {
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  const std::vector<std::string> heard = LinesStartingWith(run.log, "heard ShutDownApp");
  ASSERT_THAT(heard, SizeIs(1)) << LogText(run);
  EXPECT_LT(FrameOf(heard.front()), kSafetyEnd - 20) << "the program ran on after the user ended it";
  const auto at = std::find(run.log.begin(), run.log.end(), heard.front());
  EXPECT_THAT(std::vector<std::string>(at, run.log.end()), ::testing::Contains(StartsWith(kReleasedLine))) << LogText(run);
}

std::string QuitAt(int frame) { return Click(frame, Centre(kQuit.box)); }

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
constexpr int kColourPoints[] = {4, 16};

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
    for (const auto& [sections, colour] : {std::pair{step.red, kRed}, std::pair{step.white, kWhite}}) {
      for (int section : sections) {
        for (int point : kColourPoints) {
          const CPlace place = mold.Of(section, point);
          EXPECT_TRUE(ShowsAround(image, place, colour)) << "section " << section << " point " << point << " at " << place
                                                         << " is not " << colour << ": " << At(image, PixelOf(place).x, PixelOf(place).y);
        }
      }
    }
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
  window = x.WaitForWindow(kTitle);
  ASSERT_NE(window, 0u) << "no window titled " << kTitle;
  x.Focus(window);
  // The points are placed in the frame the mold comes; the host has sized the view before.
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
