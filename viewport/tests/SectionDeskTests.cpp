// The section edition tool in the real program, as the garment plug-in will use it: a stand-in root
// of a run tree of the test's own loads the shipped tools kernel, the GUI with a container for the
// tool's panel and the desk's viewport (Creation mode) beside it, builds a test mold whose sections
// are polylines in nodes of the viewport's scene, connects the mold factory to the viewport, makes
// the section tool active and gives it the container, the mold (section 2 selected), its activation
// and a plane facing the camera (tests/sectiondesk/). The program logs the sections, the panel, the
// tool's values and slots. Without a display the input script acts at known frames and a named
// frame is saved; on a desktop (a virtual X server) real pointer moves, presses and keys go through
// XTest, and each step waits on what the program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CurveDeskRun.h"
#include "DesktopRun.h"
#include "LineToolDeskLayout.h"
#include "Math/PointOps.h"
#include "SectionDeskLayout.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::CurveDeskTesting;
using namespace Mirevo::SectionDeskTesting;
using Mirevo::SceneTesting::CPixelRect;
using Varnoth::Math::CPoint3f;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kRoot[] = "SectionDeskRoot";
const std::vector<std::string> kGUIData{"Dat/GUI"};
// Where the pointer goes before the shot, so that its cursor covers nothing checked.
constexpr CPixelPoint kAway{900, 700};

// ==== Colours ====
// As the widget files paint them: the slider's track and knob at rest and disabled, the texts.
const CRgb kContainer = RgbOf(kContainerColour);
const CRgb kPanelGround = RgbOf(kPanelColour);
const CRgb kTrack{32, 32, 32};
const CRgb kTrackDisabled{64, 64, 64};
const CRgb kKnobAtRest{176, 176, 176};
const CRgb kKnobDisabled{96, 96, 96};
const CRgb kTextColour{255, 255, 255};
const CRgb kHighlight = RgbOf(kHighlightColour);
const CRgb kToolGreen = RgbOf(0xFF00FF00);

// ==== Places ====
CPixelPoint CentreOf(const CPixelRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }
// The middle of a slider's knob at a value.
CPixelPoint KnobAt(const CPixelRect& slider, float value) {
  return {slider.x + kKnobSize / 2 + static_cast<int>(std::lround(value * kKnobTravel)), slider.y + kKnobSize / 2};
}
// On the track near its right end, where no knob below 0.9 covers it.
CPixelPoint TrackEnd(const CPixelRect& slider) { return {slider.x + slider.width - 4, slider.y + slider.height / 2}; }

CPixelPoint SectionPoint(int section, std::uint32_t point) { return BuiltPixels(section)[point]; }

// ==== Runs ====
struct SectionRun : ScriptedRun {
  std::vector<std::string> Lines(const std::string& prefix) const { return LinesStartingWith(Log(), prefix); }
  std::string Last(const std::string& prefix) const {
    const std::vector<std::string> lines = Lines(prefix);
    return lines.empty() ? "" : lines.back();
  }
  std::vector<CPixelPoint> Pixels(int section) const {
    return PixelsInFrame(Log(), PixelsName(section), 1 << 30).value_or(std::vector<CPixelPoint>{});
  }
  std::vector<CPoint3f> World(int section) const { return LoggedWorld(Log(), section).value_or(std::vector<CPoint3f>{}); }
  CLoggedWidget Widget(const std::string& name) const { return LoggedWidget(Log(), name).value_or(CLoggedWidget{}); }
  CToolValues Values() const { return LoggedToolValues(Log()).value_or(CToolValues{}); }
};

// The pointer goes away before the shot; frame `shot` is saved.
SectionRun RunDesk(const std::string& artefact, const std::string& script, int shot = kShot) {
  return {RunScripted(kRoot, artefact, script + MoveLine(shot - 4, kAway), {}, shot, kGUIData)};
}

// ==== Script lines ====
// The knob of a slider at rest dragged `dx` along its track: five frames from `frame`.
std::string KnobLines(int frame, const CPixelRect& slider, int dx) {
  const CPixelPoint knob = KnobAt(slider, 0);
  return MoveLine(frame, knob) + ButtonLine(frame + 1, true) + MoveLine(frame + 2, Offset(knob, dx / 2, 0)) +
         MoveLine(frame + 3, Offset(knob, dx, 0)) + ButtonLine(frame + 4, false);
}
// A point pressed and dragged by (dx, dy): six frames from `frame`; the first move stays within the
// drag threshold.
std::string DragLines(int frame, const CPixelPoint& from, int dx, int dy) {
  return MoveLine(frame, from) + ButtonLine(frame + 1, true) + MoveLine(frame + 2, Offset(from, dx / 10, dy / 10)) +
         MoveLine(frame + 3, Offset(from, dx / 2, dy / 2)) + MoveLine(frame + 4, Offset(from, dx, dy)) +
         ButtonLine(frame + 5, false);
}
// The panel's steps: a click on the opposite point selects it and enables the panel; the distance
// knob half way sets the range to 25; the check button turns multiple sections on.
std::string SelectOpposite(int frame = 3) { return ClickLines(frame, SectionPoint(kSelectedSection, kOppositePoint)); }
std::string RangeToHalf(int frame = 7) { return KnobLines(frame, kDistanceSliderRect, kKnobTravel / 2); }
std::string CheckOn(int frame = 13) { return ClickLines(frame, CentreOf(kCheckButtonRect)); }

// ==== Checks ====
bool AnyPixelIn(const CImage& image, const CPixelRect& rect, const CRgb& colour, int tolerance) {
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x)
      if (Near(image.At(x, y), colour, tolerance)) return true;
  return false;
}
void ExpectPixel(const CImage& image, const CPixelPoint& p, const CRgb& colour, const std::string& what, int tolerance = 2) {
  EXPECT_TRUE(Near(image.At(p.x, p.y), colour, tolerance)) << what << " " << At(p) << ": " << image.At(p.x, p.y) << ", not " << colour;
}

// The five widgets and both knobs, each disabled or not; the texts shown only while enabled.
void ExpectPanelEnabled(const SectionRun& run, bool enabled) {
  for (const char* name : {kDistanceSlider, kShapeSlider, kCheckButton}) {
    EXPECT_EQ(run.Widget(name).disabled, !enabled) << name;
  }
  for (const char* slider : {kDistanceSlider, kShapeSlider}) {
    EXPECT_EQ(run.Widget(std::string(slider) + "/" + kKnob).disabled, !enabled) << slider << "'s knob";
  }
  for (const char* text : {kRangeText, kShapeText}) EXPECT_EQ(run.Widget(text).visible, enabled) << text;
  EXPECT_EQ(run.Widget(kPanelName).disabled, !enabled) << "the panel";
  // The look: the tracks' and the knobs' colours at rest or disabled.
  for (const CPixelRect& slider : {kDistanceSliderRect, kShapeSliderRect}) {
    ExpectPixel(run.image, TrackEnd(slider), enabled ? kTrack : kTrackDisabled, "a slider's track");
  }
  ExpectPixel(run.image, KnobAt(kShapeSliderRect, 0), enabled ? kKnobAtRest : kKnobDisabled, "the shape knob");
}

// The falloff's weight at distance d: 1 at the dragged point, 0 at the range.
float Weight(float d, float range, float shape) {
  const float t = d / range, u = 1 - t;
  return u * u * u + 3 * u * u * t * (1 - std::sin(shape)) + 3 * u * t * t * std::sin(0.62831855f);
}

// The slots' names from the last "BeginUpdate" on.
std::vector<std::string> LastPressSlots(const SectionRun& run) {
  std::vector<std::string> names;
  for (const std::string& line : run.Lines("slot ")) {
    const std::string name = line.substr(5, line.find(' ', 5) - 5);
    if (name == "BeginUpdate") names.clear();
    names.push_back(name);
  }
  return names;
}

// ==== The tool set up ====
// Active, the tool stands in the selected section's node and draws its points green; the panel
// stands in the container as its file lays it out, disabled (the tracks and knobs in their disabled
// colours, the texts hidden) with range and shape 0; nothing is notified.
TEST(SectionDeskRun, TheActiveToolDrawsTheSectionAndItsPanelDisabled) {
  const SectionRun run = RunDesk("SectionDeskStill.png", "");
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains("viewport mode 7"));
  EXPECT_THAT(run.Log(), Contains("tool 3DSectionEditionTool active"));
  for (int s = 0; s < kSectionCount; ++s) {
    const std::vector<CPixelPoint> pixels = run.Pixels(s);
    ASSERT_EQ(pixels, BuiltPixels(s)) << "section " << s;
    EXPECT_EQ(run.Last("node " + std::to_string(s) + " "), "node " + std::to_string(s) + (s == kSelectedSection ? " holds tool" : " holds line"));
    EXPECT_TRUE(AroundHolds(run.image, Midway(pixels[2], pixels[3]), kLine)) << "section " << s << "'s line";
  }
  for (const CPixelPoint& p : run.Pixels(kSelectedSection)) ExpectSprite(run.image, p, kToolGreen, "a point of the section");
  ExpectBackground(run.image, {kViewportRect.x + 4, kViewportRect.y + 4}, "the viewport's corner");

  EXPECT_EQ(run.Last("panel in container"), "panel in container 1");
  const std::vector<std::pair<std::string, CPixelRect>> places{
      {kPanelName, kPanelRect},   {kDistanceSlider, kDistanceSliderRect}, {kRangeText, kRangeTextRect},
      {kShapeSlider, kShapeSliderRect}, {kShapeText, kShapeTextRect},     {kCheckButton, kCheckButtonRect}};
  for (const auto& [name, rect] : places) {
    const CLoggedWidget widget = run.Widget(name);
    EXPECT_EQ(widget.at, (CPixelPoint{rect.x, rect.y})) << name;
    EXPECT_EQ(widget.size, (CPixelPoint{rect.width, rect.height})) << name;
  }
  ExpectPanelEnabled(run, false);
  ExpectPixel(run.image, {kPanelRect.x + 4, kPanelRect.y + kPanelRect.height - 4}, kPanelGround, "the panel's ground");
  ExpectPixel(run.image, {kContainerRect.x + 4, kContainerRect.y + kContainerRect.height - 4}, kContainer, "the container below");
  EXPECT_FALSE(AnyPixelIn(run.image, kRangeTextRect, kTextColour, 60)) << "the range's text is hidden";
  EXPECT_EQ(run.Last("text rangeText"), "text rangeText 0");
  EXPECT_EQ(run.Last("text shapeText"), "text shapeText 0.00");
  EXPECT_EQ(run.Last("tool range"), ToolValuesLine({}));
  EXPECT_THAT(run.Lines("slot "), IsEmpty());
}

// ==== The panel ====
// A press on one point selects it (red) and enables the panel: the tracks and knobs in their
// colours at rest, the texts shown. The tool passes the press on with "BeginUpdate" and
// "FinishUpdate" naming the point, its section the only one edited.
TEST(SectionDeskRun, APressOnOnePointEnablesThePanel) {
  const SectionRun run = RunDesk("SectionDeskEnabled.png", SelectOpposite());
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Lines("slot "), ElementsAre("slot BeginUpdate 3", "slot FinishUpdate 3"));
  EXPECT_THAT(run.Lines("edit after"), ElementsAre("edit after BeginUpdate multiple 0 sections 2 press 1",
                                                   "edit after FinishUpdate multiple 0 sections 2 press 1"));
  ExpectPanelEnabled(run, true);
  ExpectSprite(run.image, run.Pixels(kSelectedSection)[kOppositePoint], kRed, "the point pressed");
  EXPECT_TRUE(AnyPixelIn(run.image, kRangeTextRect, kTextColour, 8)) << "the range's text, \"0\"";
}

// The distance knob half way sets the range to 25 and shows "50"; the shape knob a quarter of the
// way sets the shape to 0.25 and shows it with two decimals. Each text is drawn in white inside its
// box, wider than the single "0" it showed before; each knob stands where it was let go.
TEST(SectionDeskRun, TheSlidersSetTheRangeAndTheShapeAndShowThem) {
  const SectionRun before = RunDesk("SectionDeskEnabled.png", SelectOpposite());
  const SectionRun run = RunDesk("SectionDeskSliders.png", SelectOpposite() + RangeToHalf() +
                                                                KnobLines(13, kShapeSliderRect, kKnobTravel / 4));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(before));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  const CToolValues values = run.Values();
  EXPECT_FLOAT_EQ(values.range, 25.0f);
  EXPECT_FLOAT_EQ(values.shape, 0.25f);
  EXPECT_EQ(run.Last("text rangeText"), "text rangeText 50");
  EXPECT_EQ(run.Last("text shapeText"), "text shapeText 0.25");
  EXPECT_EQ(run.Widget(std::string(kDistanceSlider) + "/" + kKnob).at.x, kDistanceSliderRect.x + kKnobTravel / 2);
  ExpectPixel(run.image, KnobAt(kDistanceSliderRect, 0.5f), kKnobAtRest, "the distance knob half way");
  ExpectPixel(run.image, KnobAt(kDistanceSliderRect, 0), kTrack, "where the distance knob was");
  ExpectPixel(run.image, KnobAt(kShapeSliderRect, 0.25f), kKnobAtRest, "the shape knob a quarter of the way");
  for (const CPixelRect& text : {kRangeTextRect, kShapeTextRect}) {
    EXPECT_TRUE(AnyPixelIn(run.image, text, kTextColour, 8)) << "a text at " << text.x << "," << text.y;
    const CPixelRect right{text.x + text.width / 2, text.y, text.width - text.width / 2, text.height};
    EXPECT_TRUE(AnyPixelIn(run.image, right, kTextColour, 60) || !AnyPixelIn(before.image, right, kTextColour, 60))
        << "the longer text reaches further";
  }
  EXPECT_NE(run.image.At(KnobAt(kDistanceSliderRect, 0).x, KnobAt(kDistanceSliderRect, 0).y),
            before.image.At(KnobAt(kDistanceSliderRect, 0).x, KnobAt(kDistanceSliderRect, 0).y));
}

// ==== Highlight and drag ====
// With the range at 25, a press on point 9 colours the segments the falloff reaches in 0xffff58ff:
// from point 6 to point 0 along the lower edge, up to the first point beyond the range; the upper
// edge stays white. The earlier point's band is gone.
TEST(SectionDeskRun, APressHighlightsTheSegmentsTheFalloffReaches) {
  const CPixelPoint dragged = SectionPoint(kSelectedSection, kDraggedPoint);
  const SectionRun run = RunDesk("SectionDeskHighlight.png", SelectOpposite() + RangeToHalf() + ClickLines(13, dragged));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_EQ(run.Last("highlight 2"), "highlight 2 6 7 8 9 10 11");
  for (int s = 0; s < kSectionCount; ++s) {
    if (s != kSelectedSection) EXPECT_EQ(run.Last("highlight " + std::to_string(s)), "highlight " + std::to_string(s));
  }
  const std::vector<CPixelPoint> pixels = run.Pixels(kSelectedSection);
  for (std::uint32_t segment : {6u, 7u, 9u, 11u}) {
    const CPixelPoint middle = Midway(pixels[segment], pixels[(segment + 1) % 12]);
    EXPECT_TRUE(AroundHolds(run.image, middle, kHighlight)) << "segment " << segment << " " << At(middle) << ": " << run.image.At(middle.x, middle.y);
  }
  for (std::uint32_t segment : {1u, 3u}) {
    EXPECT_TRUE(AroundHolds(run.image, Midway(pixels[segment], pixels[segment + 1]), kLine)) << "segment " << segment;
  }
  ExpectSprite(run.image, pixels[kDraggedPoint], kRed, "the point pressed");
}

// A drag of point 9 moves it under the pointer (its sprite, red, there) and each point listed by the
// falloff by the weight of its distance at the press times the point's move; the rest stays. The
// table: range 0 moves the point alone; range 25 moves points 8 and 10 (12 away) by w = 0.7412 and
// leaves 7 and 11 (exactly 25 away, weight 0); with multiple sections on, the nearest points of
// sections 1 and 3 and their neighbours within range follow too, while section 0 (its nearest
// point exactly 25 away) and section 4 (switched off) stay. "BeginUpdate", "Update" and
// "FinishUpdate" reach the listener.
struct DragCase {
  const char* name;
  std::string before;  // the steps before the drag, over by frame 16
  float range;
  bool multiple;
  std::map<int, std::map<std::uint32_t, float>> followers;  // section -> point -> distance at the press
  std::string sections;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class SectionDeskDragRun : public ::testing::TestWithParam<DragCase> {};

TEST_P(SectionDeskDragRun, TheDraggedPointsNeighboursFollowByTheirWeight) {
  const DragCase& c = GetParam();
  ASSERT_NEAR(Weight(12.5f, 25.0f, 0), 0.7204f, 1e-4f) << "the weight at t = 0.5 and shape 0, as the tool's figures give it";
  const CPixelPoint from = SectionPoint(kSelectedSection, kDraggedPoint);
  const CPixelPoint to = Offset(from, 0, 40);
  const SectionRun run = RunDesk(std::string("SectionDeskDrag_") + c.name + ".png", c.before + DragLines(17, from, 0, 40), 32);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  const std::vector<std::string> slots = LastPressSlots(run);
  ASSERT_GE(slots.size(), 3u) << ::testing::PrintToString(slots);
  EXPECT_EQ(slots.front(), "BeginUpdate");
  EXPECT_EQ(slots.back(), "FinishUpdate");
  for (std::size_t i = 1; i + 1 < slots.size(); ++i) EXPECT_EQ(slots[i], "Update");
  EXPECT_EQ(run.Last("slot BeginUpdate"), "slot BeginUpdate 9");
  EXPECT_EQ(run.Last("slot FinishUpdate"), "slot FinishUpdate 9");
  EXPECT_EQ(run.Last("edit after FinishUpdate"),
            std::string("edit after FinishUpdate multiple ") + (c.multiple ? "1" : "0") + " sections " + c.sections + " press 1");
  EXPECT_FLOAT_EQ(run.Values().range, c.range);
  // Sections selected mark the mold unchanged; the check button turned on with a point selected
  // marks it changed.
  EXPECT_THAT(run.Lines("dirty"), Contains("dirty 0"));
  EXPECT_EQ(!run.Lines("dirty 1").empty(), c.multiple);

  const std::vector<CPoint3f> dragged = run.World(kSelectedSection);
  ASSERT_EQ(dragged.size(), 12u);
  const CPoint3f delta = dragged[kDraggedPoint] - SectionPoints(kSelectedSection)[kDraggedPoint];
  EXPECT_NEAR(delta.y, -5.0f, 0.2f) << "40 pixels down, 5 units";
  const CPixelPoint shown = run.Pixels(kSelectedSection)[kDraggedPoint];
  EXPECT_LE(std::abs(shown.x - to.x) + std::abs(shown.y - to.y), 2) << "the point under the pointer " << At(shown);
  ExpectSprite(run.image, shown, kRed, "the dragged point");
  ExpectBackground(run.image, Offset(from, 0, -6), "where the point was");
  // The section's control points follow their points: each sprite where its point now is.
  const std::vector<CPixelPoint> built = BuiltPixels(kSelectedSection);
  const std::vector<CPixelPoint> pixels = run.Pixels(kSelectedSection);
  for (std::uint32_t i : {kDraggedPoint - 1, kDraggedPoint + 1}) {
    ExpectSprite(run.image, pixels[i], kToolGreen, "point " + std::to_string(i));
    if (pixels[i].y > built[i].y + 12) ExpectBackground(run.image, Offset(built[i], 0, -6), "where point " + std::to_string(i) + " was");
  }

  for (int s = 0; s < kSectionCount; ++s) {
    const std::vector<CPoint3f> built = SectionPoints(s);
    const std::vector<CPoint3f> now = run.World(s);
    ASSERT_EQ(now.size(), built.size()) << "section " << s;
    const auto listed = c.followers.find(s);
    for (std::uint32_t i = 0; i < built.size(); ++i) {
      if (s == kSelectedSection && i == kDraggedPoint) continue;
      float weight = 0;
      if (listed != c.followers.end() && listed->second.contains(i)) weight = Weight(listed->second.at(i), c.range, 0);
      const CPoint3f expected = built[i] + delta * weight;
      EXPECT_NEAR(now[i].x, expected.x, 1e-3f) << "section " << s << " point " << i << " weight " << weight;
      EXPECT_NEAR(now[i].y, expected.y, 1e-3f) << "section " << s << " point " << i << " weight " << weight;
    }
  }
}

const std::map<std::uint32_t, float> kSelectedFollowers{{8, 12.0f}, {10, 12.0f}, {7, 25.0f}, {11, 25.0f}};

INSTANTIATE_TEST_SUITE_P(
    Falloff, SectionDeskDragRun,
    ::testing::Values(DragCase{"RangeZero", "", 0.0f, false, {}, "2"},
                      DragCase{"Range25", SelectOpposite() + RangeToHalf(), 25.0f, false, {{kSelectedSection, kSelectedFollowers}}, "2"},
                      DragCase{"Range25MultipleSections",
                               SelectOpposite() + RangeToHalf() + CheckOn(),
                               25.0f,
                               true,
                               {{kSelectedSection, kSelectedFollowers},
                                {1, {{9, 14.0f}, {8, std::hypot(12.0f, 14.0f)}, {10, std::hypot(12.0f, 14.0f)}}},
                                {3, {{3, 6.0f}, {2, std::hypot(12.0f, 6.0f)}, {4, std::hypot(12.0f, 6.0f)}}}},
                               "1,2,3"}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// ==== Two points ====
// With multiple sections on and one point pressed the edit is multiple; a Shift press adding a
// second point makes it single, disables the panel (its disabled look) and takes the highlight away.
TEST(SectionDeskRun, TwoSelectedPointsMakeTheEditSingleAndDisableThePanel) {
  const std::string script = SelectOpposite() + RangeToHalf() + CheckOn() +
                             ClickLines(17, SectionPoint(kSelectedSection, kDraggedPoint)) + "21 key down Left_Shift\n" +
                             ClickLines(22, SectionPoint(kSelectedSection, kDraggedPoint + 1)) + "26 key up Left_Shift\n";
  const SectionRun run = RunDesk("SectionDeskTwoPoints.png", script, 34);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  const std::vector<std::string> begins = run.Lines("edit after BeginUpdate");
  ASSERT_GE(begins.size(), 2u);
  EXPECT_EQ(begins[begins.size() - 2], "edit after BeginUpdate multiple 1 sections 1,2,3 press 1");
  EXPECT_THAT(begins.back(), ::testing::StartsWith("edit after BeginUpdate multiple 0 "));
  EXPECT_THAT(begins.back(), ::testing::EndsWith(" press 2"));
  EXPECT_FALSE(run.Values().edit);
  EXPECT_TRUE(run.Values().multiple) << "the check button stays on";
  ExpectPanelEnabled(run, false);
  EXPECT_EQ(run.Last("highlight 2"), "highlight 2");
  const std::vector<CPixelPoint> pixels = run.Pixels(kSelectedSection);
  for (std::uint32_t i : {kDraggedPoint, kDraggedPoint + 1}) ExpectSprite(run.image, pixels[i], kRed, "a selected point");
}

// ==== Finalising ====
// FinalizeTool gives the line back to its node with the shape the drag left, resets range and shape
// to 0 and takes the panel out of the container, whose ground shows where the sliders were.
TEST(SectionDeskRun, FinalisingGivesTheLineBackAndRemovesThePanel) {
  const CPixelPoint from = SectionPoint(kSelectedSection, kDraggedPoint);
  const std::string script = SelectOpposite() + RangeToHalf() + DragLines(13, from, 0, 40) + KeyLines(21, kFinaliseKey);
  const SectionRun run = RunDesk("SectionDeskFinalised.png", script, 30);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Log(), Contains("tool finalised"));
  EXPECT_EQ(run.Last("node 2 "), "node 2 holds line");
  EXPECT_EQ(run.Last("tool range"), ToolValuesLine({}));
  EXPECT_EQ(run.Last("panel in container"), "panel in container 0");
  for (const CPixelRect& gone : {kDistanceSliderRect, kShapeSliderRect}) {
    ExpectPixel(run.image, TrackEnd(gone), kContainer, "the container where a slider was");
  }
  EXPECT_FALSE(AnyPixelIn(run.image, kRangeTextRect, kTextColour, 60)) << "no text left";
  const std::vector<CPoint3f> kept = run.World(kSelectedSection);
  ASSERT_EQ(kept.size(), 12u);
  EXPECT_NEAR(kept[kDraggedPoint].y, SectionPoints(kSelectedSection)[kDraggedPoint].y - 5.0f, 0.2f) << "the line keeps its shape";
  const std::vector<CPixelPoint> pixels = run.Pixels(kSelectedSection);
  EXPECT_TRUE(AroundHolds(run.image, Midway(pixels[2], pixels[3]), kLine)) << "the line, drawn by its node";
  ExpectBackground(run.image, Offset(pixels[kOppositePoint], 0, -6), "no sprite above the opposite point");
}

// ==== On a desktop ====
// The real road from X events through the window layer to the GUI's panel and to the viewport, the
// mold factory and the tool. Each action marks the log; the checks look at what came after it.
class SectionDesktop : public CRunTreeDesktopTest {
protected:
  bool Start() {
    PrepareTree(tree, kRoot, kGUIData);
    // Presses on a knob where the last one was let go are presses, not double clicks.
    launcher = tree.Launch({{"VARNOTH_FRAME_MS", "20"}, {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"}});
    window = WindowOf(tree);
    if (window == 0) return false;
    x.Focus(window);
    MoveTo(kAway);
    return true;
  }

  void ClickAndAwait(const CPixelPoint& p, const std::string& line) {
    MoveTo(p);
    Mark();
    x.PressButton(1);
    x.ReleaseButton(1);
    Await(line);
  }
  // The knob dragged by dx from where `value` puts it; once the program has shown `shown`.
  void DragKnob(const CPixelRect& slider, float value, int dx, const std::string& shown) {
    const CPixelPoint knob = KnobAt(slider, value);
    // Onto the knob by a move of its own, wherever the pointer was: the GUI takes the press where
    // the last move left the mouse.
    MoveTo(Offset(knob, 0, 4));
    MoveTo(knob);
    Mark();
    x.PressButton(1);
    x.MovePointer(window, knob.x + dx / 2, knob.y);
    x.MovePointer(window, knob.x + dx, knob.y);
    x.ReleaseButton(1);
    Await(shown);
  }
  CLoggedWidget Widget(const std::string& name) const { return LoggedWidget(tree.Log(), name).value_or(CLoggedWidget{}); }
  std::vector<CPoint3f> World(int section) const { return LoggedWorld(tree.Log(), section).value_or(std::vector<CPoint3f>{}); }
};

// The steps once, by the tool's slots and values: a click on a point enables the panel; the
// distance knob half way sets the range to 25; the shape knob sets and shows the shape and goes
// back; the check button turns multiple sections on; a drag of point 9 moves its neighbours and
// the nearest points of sections 1 and 3; a Shift click adding a second point disables the panel;
// F finalises: the line back in its node, range and shape 0, the panel gone.
TEST_F(SectionDesktop, ThePanelAndADragReachTheTool) {
  ASSERT_TRUE(Start());
  EXPECT_THAT(tree.Log(), Contains("tool 3DSectionEditionTool active"));
  EXPECT_TRUE(Widget(kDistanceSlider).disabled);

  ClickAndAwait(SectionPoint(kSelectedSection, kOppositePoint), "slot FinishUpdate 3");
  Await("widget editDistanceSlider ");
  EXPECT_FALSE(Widget(kDistanceSlider).disabled);

  DragKnob(kDistanceSliderRect, 0, kKnobTravel / 2, "text rangeText 50");
  Await("tool range 25.0000");
  DragKnob(kShapeSliderRect, 0, kKnobTravel / 4, "text shapeText 0.25");
  Await("tool range 25.0000 shape 0.2500");
  DragKnob(kShapeSliderRect, 0.25f, -kKnobTravel / 4, "text shapeText 0.00");
  ClickAndAwait(CentreOf(kCheckButtonRect), "check pressed 1");
  Await("tool range 25.0000 shape 0.0000 multiple 1");

  const CPixelPoint from = SectionPoint(kSelectedSection, kDraggedPoint);
  Drag(std::vector<CPixelPoint>{from, Offset(from, 0, 4), Offset(from, 0, 20), Offset(from, 0, 40)}, "after VLeftDown",
       "after VMouseMove");
  EXPECT_EQ(Await("slot FinishUpdate"), "slot FinishUpdate 9");
  EXPECT_EQ(Await("edit after FinishUpdate"), "edit after FinishUpdate multiple 1 sections 1,2,3 press 1");
  const CPoint3f delta = World(kSelectedSection)[kDraggedPoint] - SectionPoints(kSelectedSection)[kDraggedPoint];
  EXPECT_NEAR(delta.y, -5.0f, 0.2f);
  const std::vector<std::pair<int, std::pair<std::uint32_t, float>>> followers{
      {kSelectedSection, {8, 12.0f}}, {kSelectedSection, {11, 25.0f}}, {1, {9, 14.0f}}, {3, {3, 6.0f}}, {0, {9, 1e9f}}};
  for (const auto& [section, point] : followers) {
    const float weight = point.second < 25.5f ? Weight(point.second, 25.0f, 0) : 0.0f;
    const CPoint3f expected = SectionPoints(section)[point.first] + delta * weight;
    EXPECT_NEAR(World(section)[point.first].y, expected.y, 1e-3f) << "section " << section << " point " << point.first;
  }

  // Shift adds point 10, where it now is: two points make the edit single and disable the panel.
  const std::vector<CPixelPoint> now = PixelsInFrame(tree.Log(), PixelsName(kSelectedSection), 1 << 30).value_or(BuiltPixels(kSelectedSection));
  x.PressKey("Shift_L");
  ClickAndAwait(now[kDraggedPoint + 1], "edit after BeginUpdate");
  x.ReleaseKey("Shift_L");
  const std::vector<std::string> begins = Since("edit after BeginUpdate");
  ASSERT_FALSE(begins.empty());
  EXPECT_THAT(begins.front(), ::testing::StartsWith("edit after BeginUpdate multiple 0 "));
  EXPECT_THAT(begins.front(), ::testing::EndsWith(" press 2"));
  Await("widget editDistanceSlider ");
  EXPECT_TRUE(Widget(kDistanceSlider).disabled);

  Mark();
  x.TapKey("f");
  Await("tool finalised");
  EXPECT_EQ(Await("node 2 "), "node 2 holds line");
  EXPECT_EQ(Await("panel in container"), "panel in container 0");
  EXPECT_EQ(Await("tool range"), ToolValuesLine({0, 0, true, false})) << "range and shape back to 0; the check button stays";
  End();
}

}  // namespace
