// The shipped test panel in the real program: the stand-in root loads the tests' data file
// TestPanelRun.Grob.qxx (whose header lists each place) under the shipped window manager; its
// probe behaviour logs what happens below it and the values it watches (ChoosingProbe.h). On a
// desktop (a virtual X server) real pointer moves and presses through XTest drag the slider's
// knob and click the spinner's buttons, and each step waits on what the program logged. Without a
// display, the input script acts at known frames and a later frame's screenshot shows the texts.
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
using ::testing::ElementsAreArray;

const char kRunPanel[] = "Dat/Test/TestPanelRun.Grob.qxx";
const char kReady[] = "PROBE ready TestPanelRun with ";

// Colours and places as the data file's header gives them, in base units, which are the window's
// pixels at 1024 x 768.
const Rgb kSlate = {44, 52, 64}, kTrack = {32, 32, 32}, kWhite = {255, 255, 255}, kKnob = {176, 176, 176};
const Rgb kFaceAtRest = {40, 80, 200}, kField = {24, 32, 48};
const BaseRect kSliderText = {292, 124, 432, 144}, kSpinnerText = {292, 162, 432, 182};
const BaseRect kEditBox = {72, 160, 152, 184}, kButtonUp = {152, 160, 168, 171}, kButtonDown = {152, 173, 168, 184};
// The knob's middle at value 0; a move of 92 takes it to value 0.5.
const int kKnobX = 80, kKnobY = 134, kHalfTrack = 92;

int MidX(const BaseRect& rect) { return (rect.left + rect.right) / 2; }
int MidY(const BaseRect& rect) { return (rect.top + rect.bottom) / 2; }

const char kSliderShown[] = "VALUE TestPanel/SliderText sText=";
const char kSpinnerShown[] = "VALUE TestPanel/SpinnerText sText=";
const char kEditBoxShown[] = "VALUE TestPanel/Spinner/EditBox EditBoxData.sText=";

std::map<std::string, std::string> TestPanelStart() {
  std::map<std::string, std::string> environment = PanelsStart("", kRunPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"},
                      {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"},
                      {"STANDIN_PROBE_VALUES",
                       "TestPanel/SliderText:sText,TestPanel/SpinnerText:sText,TestPanel/Slider:SliderData.fValue,"
                       "TestPanel/Spinner:SpinnerData.fValue,TestPanel/Spinner/EditBox:EditBoxData.sText"}});
  return environment;
}

void AddTestPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
}


}  // namespace

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopTestPanel : public CPanelDesktopTest {
protected:
  GUIDesktopTestPanel() { AddTestPanel(tree); }

  bool Start() { return StartPanelWithPointerAside(TestPanelStart(), kReady); }
};

TEST_F(GUIDesktopTestPanel, DraggingTheSliderAndSteppingTheSpinnerShowTheirValuesInTheTexts) {
  ASSERT_TRUE(Start());
  Await(std::string(kSliderShown) + "0.0000 in frame");
  Await(std::string(kSpinnerShown) + "0.0000 in frame");
  Await(std::string(kEditBoxShown) + "0.0000 in frame");
  // The knob to the middle of its track.
  MoveTo(kKnobX, kKnobY);
  Await("MSG MouseInMsg SliderButton");
  Press();
  Await("CAPTURE WindowManager in frame");
  MoveTo(kKnobX + kHalfTrack, kKnobY);
  Await(std::string(kSliderShown) + "0.5000 in frame");
  Release();
  Await("CAPTURE none in frame");
  // "ButtonDown" raises the spinner's value by a step; "ButtonUp" lowers it.
  MoveTo(MidX(kButtonDown), MidY(kButtonDown));
  Await("MSG MouseInMsg ButtonDown");
  Click();
  Await(std::string(kSpinnerShown) + "0.0100 in frame");
  MoveTo(MidX(kButtonUp), MidY(kButtonUp));
  Await("MSG MouseInMsg ButtonUp");
  Click();
  Await(std::string(kSpinnerShown) + "0.0000 in frame");
  Click();
  Await(std::string(kSpinnerShown) + "-0.0100 in frame");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {kSpinnerShown}),
              ElementsAre(std::string(kSpinnerShown) + "0.0000", std::string(kSpinnerShown) + "0.0100",
                          std::string(kSpinnerShown) + "0.0000", std::string(kSpinnerShown) + "-0.0100"));
  EXPECT_THAT(Lines(run.log, {kEditBoxShown}),
              ElementsAre(std::string(kEditBoxShown) + "0.0000", std::string(kEditBoxShown) + "0.0100",
                          std::string(kEditBoxShown) + "0.0000", std::string(kEditBoxShown) + "-0.0100"));
  EXPECT_EQ(Lines(run.log, {"VALUE TestPanel/Spinner SpinnerData"}).back(),
            "VALUE TestPanel/Spinner SpinnerData.fValue=-0.00999999978");
  EXPECT_EQ(Lines(run.log, {kSliderShown}).back(), std::string(kSliderShown) + "0.5000");
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

class GUITestPanel : public ::testing::Test {
protected:
  GUITestPanel() : tree({"StandInRoot"}) { AddTestPanel(tree); }

  // Runs `script` until a little after the screenshot of frame `frame`, kept as `artefact`.
  LauncherRun Run(const std::string& script, int frame, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::map<std::string, std::string> environment = TestPanelStart();
    environment.insert({"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 30)});
    return RunScript(tree, script, frame, shot, environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// The white pixels of a rectangle, as "x,y": what a text draws there.
std::vector<std::string> WhitePixels(const CScreenshot& picture, const BaseRect& rect) {
  std::vector<std::string> pixels;
  const PixelRect area = OnScreen(rect, {});
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (AnyPixelOf(picture, {x, y, x + 1, y + 1}, kWhite)) pixels.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  }
  return pixels;
}

// The frame after the knob was dragged half way and "ButtonDown" clicked: the texts show the new
// values in white on the panel, each different from what it showed at the start; the knob stands
// half way along the track.
TEST_F(GUITestPanel, TheTextsShowTheNewValuesInTheFrameAfterTheDragAndTheClick) {
  const struct {
    const char* what;
    std::string script;
    int frame;
    const char* slider;
    const char* spinner;
  } cases[] = {
      {"AtStart", "", 6, "0.0000", "0.0000"},
      {"AfterDragAndClick",
       MoveLine(5, kKnobX, kKnobY) + ButtonLine(8, "down") + MoveLine(10, kKnobX + kHalfTrack, kKnobY) +
           ButtonLine(12, "up") + MoveLine(14, MidX(kButtonDown), MidY(kButtonDown)) + ButtonLine(16, "down") +
           ButtonLine(18, "up") + MoveLine(20, 900, 700),
       24, "0.5000", "0.0100"},
  };
  std::vector<std::vector<std::string>> sliderTexts, spinnerTexts, editBoxTexts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LauncherRun run = Run(c.script, c.frame, std::string("GUITestPanel") + c.what + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(Lines(run.log, {kSliderShown}).back(), std::string(kSliderShown) + c.slider);
    EXPECT_EQ(Lines(run.log, {kSpinnerShown}).back(), std::string(kSpinnerShown) + c.spinner);
    EXPECT_EQ(Lines(run.log, {kEditBoxShown}).back(), std::string(kEditBoxShown) + c.spinner);
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    for (const BaseRect& text : {kSliderText, kSpinnerText}) {
      EXPECT_TRUE(AnyPixelOf(picture, OnScreen(text, {}), kWhite)) << "no text at " << text.left << "," << text.top;
      ExpectPixels(picture, {{text.left - 1, MidY(text), kSlate}, {text.right - 1, MidY(text), kSlate}});
    }
    sliderTexts.push_back(WhitePixels(picture, kSliderText));
    spinnerTexts.push_back(WhitePixels(picture, kSpinnerText));
    // The spinner's edit box shows its value in white on its field; its two buttons lie apart.
    EXPECT_TRUE(AnyPixelOf(picture, OnScreen(kEditBox, {}), kWhite)) << "no text in the edit box";
    ExpectPixels(picture, {{kEditBox.right - 2, kEditBox.top + 1, kField},
                           {MidX(kButtonUp), kButtonUp.top, kFaceAtRest},
                           {MidX(kButtonUp), kButtonUp.bottom, kSlate},
                           {MidX(kButtonDown), kButtonDown.bottom - 1, kFaceAtRest}});
    editBoxTexts.push_back(WhitePixels(picture, kEditBox));
    const bool moved = c.frame != 6;
    ExpectPixels(picture, {{kKnobX + (moved ? kHalfTrack : 0), kKnobY, kKnob},
                           {moved ? kKnobX : kKnobX + kHalfTrack, kKnobY, kTrack}});
  }
  EXPECT_NE(sliderTexts[0], sliderTexts[1]);
  EXPECT_NE(spinnerTexts[0], spinnerTexts[1]);
  EXPECT_NE(editBoxTexts[0], editBoxTexts[1]);
}
