// The colour selector and the grob panel in the real program: the stand-in root loads the tests'
// data file ColourPanel.Grob.qxx (whose header lists each place) under the shipped window manager;
// its probe logs what the selectors and the grob panel tell it, their events, the samples in the
// scene and the labels (ColourProbe.h). On a desktop (a virtual X server) real pointer moves and
// presses through XTest click and drag on the colour maps and the sliders, and each step waits on
// what the program logged. Without a display, the input script acts at known frames and a later
// frame's screenshot shows the maps, the picked colours and the labels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GUIRunTree.h"
#include "PanelRun.h"
#include "RunTree.h"
#include "ScreenChecks.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;
using ::testing::ElementsAre;

const char kColourPanel[] = "Dat/Test/ColourPanel.Grob.qxx";
const char kReady[] = "PROBE ready ColourPanel with ";

// Places as the data file's header gives them, in base units, which are the window's pixels at
// 1024 x 768.
const BaseRect kMap = {68, 66, 324, 194}, kInnerMap = {488, 96, 744, 224};
const BaseRect kSwatch = {68, 206, 132, 240}, kInnerSwatch = {488, 236, 552, 270};
const BaseRect kOK = {148, 210, 244, 240}, kCancel = {252, 210, 348, 240}, kLoad = {72, 350, 168, 380};
const BaseRect kLabels[] = {{292, 398, 412, 418}, {292, 428, 412, 448}, {292, 458, 412, 478}};
const int kTexel = 32;
// The sliders' knobs: their middles at value 0.5, one row per slider; 92 base units to either end.
const int kKnobX = 172, kKnobY[] = {408, 438, 468}, kHalfTrack = 92;
const Rgb kSelectorGround = {48, 56, 72}, kWhite = {255, 255, 255};

int MidX(const BaseRect& rect) { return (rect.left + rect.right) / 2; }
int MidY(const BaseRect& rect) { return (rect.top + rect.bottom) / 2; }
int TexelX(const BaseRect& map, int column) { return map.left + column * kTexel + kTexel / 2; }
int TexelY(const BaseRect& map, int row) { return map.top + row * kTexel + kTexel / 2; }

// The generated colour map's texel, as the texture generator describes it.
Rgb MapTexel(int column, int row) { return {255 - 32 * column, 80 * row, 32 * column}; }
// What the probe logs of a pick of that texel: its colour, the texel and the packed colour shown.
std::string Pick(int column, int row) {
  const Rgb c = MapTexel(column, row);
  const unsigned long packed = 0xFF000000ul | unsigned(c[0]) << 16 | unsigned(c[1]) << 8 | unsigned(c[2]);
  return "colour=" + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + " 255 texel=" +
         std::to_string(column) + "," + std::to_string(row) + " shown=" + std::to_string(packed);
}

const char* const kLabelValues[] = {"VALUE Grobs/SliderXText sText=", "VALUE Grobs/SliderYText sText=",
                                    "VALUE Grobs/SliderZText sText="};

// Runs on the stepped clock; two presses never make a double click.
std::map<std::string, std::string> ColourPanelStart() {
  std::map<std::string, std::string> environment = PanelsStart("", kColourPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"},
                      {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"},
                      {"STANDIN_PROBE_SELECTORS", "Colours,Nested/Inner"},
                      {"STANDIN_PROBE_VALUES", "Grobs/SliderXText:sText,Grobs/SliderYText:sText,Grobs/SliderZText:sText"}});
  return environment;
}

void AddColourPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
}


}  // namespace

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopColourSelector : public CPanelDesktopTest {
protected:
  GUIDesktopColourSelector() { AddColourPanel(tree); }

  bool Start() { return StartPanelWithPointerAside(ColourPanelStart(), kReady); }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Click();
  }
  // The knob of slider `row` dragged from the middle of its track by `dx`.
  void DragKnob(int row, int dx) {
    MoveTo(kKnobX, kKnobY[row]);
    Await("MSG MouseInMsg SliderButton");
    Press();
    MoveTo(kKnobX + dx, kKnobY[row]);
    Release();
  }
};

TEST_F(GUIDesktopColourSelector, AClickOrADragPicksTheTexelUnderThePointerAndTheButtonsReachTheOwner) {
  ASSERT_TRUE(Start());
  // A click: the press picks and announces, the release announces again and picks once more.
  MoveTo(TexelX(kMap, 2), TexelY(kMap, 1));
  Await("MSG MouseInMsg Colours");
  Click();
  const std::size_t clicked = mark;
  Await("EVENT geColorSelected Colours " + Pick(2, 1));
  Await("PROBE ColorSelected Colours " + Pick(2, 1));
  // A drag keeps picking where the pointer goes; the release picks where it ends.
  MoveTo(TexelX(kMap, 0), TexelY(kMap, 0));
  Press();
  Await("PROBE ColorSelected Colours " + Pick(0, 0));
  MoveTo(TexelX(kMap, 5), TexelY(kMap, 2));
  Await("PROBE ColorSelected Colours " + Pick(5, 2));
  MoveTo(TexelX(kMap, 6), TexelY(kMap, 3));
  Await("PROBE ColorSelected Colours " + Pick(6, 3));
  Release();
  Await("PROBE ColorSelected Colours " + Pick(6, 3));
  // The right and the bottom edge of the map pick the last column and the last row.
  ClickAt(kMap.right, TexelY(kMap, 1));
  Await("PROBE ColorSelected Colours " + Pick(7, 1));
  ClickAt(TexelX(kMap, 4), kMap.bottom);
  Await("PROBE ColorSelected Colours " + Pick(4, 3));
  // In a selector nested in a panel placed away from the corner, the press alone picks right:
  // its first announcement already names the texel under the pointer.
  MoveTo(TexelX(kInnerMap, 1), TexelY(kInnerMap, 1));
  Press();
  const std::size_t pressed = mark;
  Await("EVENT geColorSelected Inner ");
  EXPECT_EQ(Since(pressed, {"EVENT geColorSelected Inner"}).front(), "EVENT geColorSelected Inner " + Pick(1, 1));
  Release();
  // OK and Cancel reach the owner, as messages and as events.
  ClickAt(MidX(kOK), MidY(kOK));
  Await("PROBE OKButton Colours ");
  ClickAt(MidX(kCancel), MidY(kCancel));
  Await("PROBE CancelButton Colours ");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"PROBE OKButton", "PROBE CancelButton", "EVENT geOKButton", "EVENT geCancelButton"}),
              ElementsAre(::testing::StartsWith("PROBE OKButton Colours"), ::testing::StartsWith("EVENT geOKButton Colours"),
                          ::testing::StartsWith("PROBE CancelButton Colours"),
                          ::testing::StartsWith("EVENT geCancelButton Colours")));
  // The first click announced its colour three times: the press's pick, the release, its pick.
  EXPECT_THAT(Lines(run.log, {"PROBE ColorSelected Colours " + Pick(2, 1)}, clicked), ::testing::SizeIs(3));
}

TEST_F(GUIDesktopColourSelector, TheGrobPanelsButtonLoadsTheSampleOnceAndItsSlidersMoveIt) {
  ASSERT_TRUE(Start());
  for (const char* label : kLabelValues) Await(std::string(label) + "0.0000 in frame");
  Await("PROBE samples 0 at 0 0 0");
  MoveTo(MidX(kLoad), MidY(kLoad));
  Await("MSG MouseInMsg Button");
  Click();
  Await("PROBE samples 1 at 0 0 0");
  Click();
  // The sliders: y to 0.75, x beyond its left end, z beyond its right end.
  DragKnob(1, kHalfTrack / 2);
  Await(std::string(kLabelValues[1]) + "50.0000 in frame");
  Await("PROBE samples 1 at 0 50 0");
  DragKnob(0, -kHalfTrack - 40);
  Await(std::string(kLabelValues[0]) + "-100.0000 in frame");
  Await("PROBE samples 1 at -100 50 0");
  DragKnob(2, kHalfTrack + 40);
  Await(std::string(kLabelValues[2]) + "100.0000 in frame");
  Await("PROBE samples 1 at -100 50 100");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"PROBE samples"}),
              ElementsAre("PROBE samples 0 at 0 0 0", "PROBE samples 1 at 0 0 0", "PROBE samples 1 at 0 50 0",
                          "PROBE samples 1 at -100 50 0", "PROBE samples 1 at -100 50 100"));
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

class GUIColourSelector : public ::testing::Test {
protected:
  GUIColourSelector() : tree({"StandInRoot"}) { AddColourPanel(tree); }

  // Runs `script` until a little after the screenshot of frame `frame`, kept as `artefact`.
  LauncherRun Run(const std::string& script, int frame, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::map<std::string, std::string> environment = ColourPanelStart();
    environment.insert({"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 30)});
    return RunScript(tree, script, frame, shot, environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// The maps show their known colours; after a click on each map, each selector's swatch shows the
// colour picked, within its box and not beyond; the labels show their coordinates in white.
TEST_F(GUIColourSelector, TheSwatchesShowTheColoursPickedFromTheMaps) {
  const std::string script = ClickLines(5, TexelX(kMap, 2), TexelY(kMap, 1)) +
                             ClickLines(11, TexelX(kInnerMap, 6), TexelY(kInnerMap, 2)) + MoveLine(17, 1000, 740);
  const LauncherRun run = Run(script, 22, "GUIColourSelectorPicked.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  // The maps: texels at their middles, the selector's ground just beyond each edge.
  for (const BaseRect& map : {kMap, kInnerMap}) {
    ExpectPixels(picture, {{TexelX(map, 0), TexelY(map, 0), MapTexel(0, 0)},
                           {TexelX(map, 3), TexelY(map, 2), MapTexel(3, 2)},
                           {TexelX(map, 7), TexelY(map, 3), MapTexel(7, 3)},
                           {map.left - 1, MidY(map), kSelectorGround},
                           {map.right, MidY(map), kSelectorGround},
                           {MidX(map), map.top - 1, kSelectorGround}});
  }
  ExpectAreas(picture, {{"Colours' swatch", kSwatch, MapTexel(2, 1), kSelectorGround},
                        {"Inner's swatch", kInnerSwatch, MapTexel(6, 2), kSelectorGround}},
              {});
  for (const BaseRect& label : kLabels) {
    EXPECT_TRUE(AnyPixelOf(picture, OnScreen(label, {}), kWhite)) << "no text at " << label.left << "," << label.top;
  }
  for (const char* label : kLabelValues) EXPECT_EQ(Lines(run.log, {label}).back(), std::string(label) + "0.0000");
  EXPECT_THAT(Lines(run.log, {"EVENT geColorSelected Inner"}), ::testing::Contains("EVENT geColorSelected Inner " + Pick(6, 2)));
}
