// The widgets in the real program: the stand-in root loads the widget test panel of the tests' data
// folder (WidgetPanel.Grob.qxx, whose header lists each widget's place and colours) under the
// shipped window manager, and the panel's probe behaviour logs what its widgets do (WidgetProbe.h).
// On a desktop (a virtual X server) real pointer moves and button presses through XTest reach the
// widgets through the message pump, the GUI event manager and the window manager's routing; each
// step waits on what the program logged. Without a display, the input script presses at a known
// frame and the next frame's screenshot shows the look the widget chose.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GUIRunTree.h"
#include "PanelRun.h"
#include "RunTree.h"
#include "ScreenChecks.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;

const char kWidgetPanel[] = "Dat/Test/WidgetPanel.Grob.qxx";
// The key the command button's line sets, made by the start-up script before the GUI runs.
const char kCommandKey[] = "Test.iCommandRuns";

// The panel's colours and its widgets' faces, as its file describes them.
const Rgb kPanel = {51, 51, 51}, kWhite = {255, 255, 255}, kBlack = {0, 0, 0}, kTooltipColour = {255, 255, 225};
const Rgb kAtRest = {40, 80, 200}, kOver = {0, 140, 140}, kDown = {150, 30, 90}, kDownOver = {200, 100, 0};

// Places in base units, which are the window's pixels at 1024 x 768.
const BaseRect kPushA = {84, 81, 180, 111}, kPushB = {200, 81, 296, 111};

// The start-up script makes the key the command button sets; the probe watches it.
void AddWidgetPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
  tree.WriteFile("Dat/Scripts/StartUp.qxs", std::string("CreateProperty(int32, ") + kCommandKey + ", 0)\n");
}

std::map<std::string, std::string> WidgetStart(const std::string& panels = kWidgetPanel) {
  std::map<std::string, std::string> environment = PanelsStart("", panels);
  environment.insert({{"STANDIN_PROBE_WATCH", kCommandKey}, {"VARNOTH_FRAME_MS", "20"}});
  return environment;
}

// ---------------------------------------------------------------------------------------------------
// Without a display: the input script's lines run after the numbered drain of the message pump,
// which ends the frame of that number; the next frame is the first to show what they did.

class GUIWidgets : public ::testing::Test {
protected:
  GUIWidgets() : tree({"StandInRoot"}) { AddWidgetPanel(tree); }

  // Runs `script` until a little after the screenshot of frame `frame`, kept as an artefact named
  // `artefact`.
  LauncherRun Run(const std::string& script, int frame, const std::string& artefact,
                  std::map<std::string, std::string> environment = WidgetStart()) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    return RunScript(tree, script, frame, shot, environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopWidgets : public CPanelDesktopTest {
protected:
  GUIDesktopWidgets() { AddWidgetPanel(tree); }

  bool Start(const std::map<std::string, std::string>& environment = WidgetStart(),
             const std::string& ready = "PROBE ready WidgetPanel with 9 widgets") {
    return StartPanel(environment, ready);
  }
};

}  // namespace

TEST_F(GUIDesktopWidgets, AClickOnAPushButtonPressesItTellsItsPanelAndMovesTheFocusThere) {
  ASSERT_TRUE(Start());
  MoveTo(100, 90);
  Await("MSG MouseInMsg PushA");
  Await("STATE PushA at 20 21 selected=0 over=1 pressed=0 look=Selected in frame");

  Press();
  const std::size_t pressed = mark;
  // While held with the cursor over it: pressed, in its down-and-over look, holding the capture.
  Await("STATE PushA at 20 21 selected=1 over=1 pressed=1 look=SelectedPressed in frame");
  Await("CAPTURE WindowManager in frame");
  Release();
  Await("STATE PushA at 20 21 selected=1 over=1 pressed=0 look=Selected in frame");
  Await("CAPTURE none in frame");
  // The hit test found the button at the cursor; it asked for the focus, which came through the
  // exchange up its panel; the panel heard of the press and the release, and the window manager's
  // grob threw its events with the window's coordinates after each delivery.
  EXPECT_THAT(Since(pressed, {"MSG LBtn", "MSG SetFocusMsg", "PROBE", "EVENT gePressed", "EVENT geReleased", "EVENT geGetFocus", "WM"}),
              ElementsAre("MSG LBtnDownMsg PushA 100 90 0 0", "MSG SetFocusMsg PushA", "PROBE GetFocusMsg PushA",
                          "EVENT geGetFocus PushA", "PROBE ButtonDown PushA", "EVENT gePressedButton PushA",
                          "WM geLBtnDownEv 100 90", "MSG LBtnUpMsg PushA 100 90 0 0", "PROBE ButtonUp PushA",
                          "EVENT geReleasedButton PushA", "WM geLBtnUpEv 100 90"));
  // The button and its panel are selected.
  EXPECT_THAT(Since(pressed, {"STATE WidgetPanel"}), ElementsAre("STATE WidgetPanel at 64 60 selected=1 over=0 look=RepresentationNormal"));

  // From one button to the next: the first hears the mouse leave before the second hears it come.
  MoveInto(kPushB);
  Await("STATE PushB at 136 21 selected=0 over=1 pressed=0 look=RepresentationNormalOver in frame");
  EXPECT_THAT(Since(mark, {"MSG MouseInMsg", "MSG MouseOutMsg"}), ElementsAre("MSG MouseOutMsg PushA", "MSG MouseInMsg PushB"));

  // Pressed inside and released outside: pressed, then not, without a release reported, and the
  // capture given back.
  Press();
  const std::size_t pressedB = mark;
  Await("STATE PushB at 136 21 selected=1 over=1 pressed=1 look=RepresentationDownOver in frame");
  Await("CAPTURE WindowManager in frame");
  MoveTo(250, 130);
  Await("STATE PushB at 136 21 selected=1 over=0 pressed=1 look=RepresentationDown in frame");
  Release();
  Await("STATE PushB at 136 21 selected=1 over=0 pressed=0 look=RepresentationNormal in frame");
  Await("CAPTURE none in frame");
  EXPECT_THAT(Since(pressedB, {"PROBE Button", "EVENT gePressed", "EVENT geReleased"}),
              ElementsAre("PROBE ButtonDown PushB", "EVENT gePressedButton PushB"));
  // The capture is free: the mouse reaches the button under it again.
  MoveInto(kPushA);
  Await("MSG MouseInMsg PushA");
  const LauncherRun run = End();
  EXPECT_THAT(LinesStartingWith(run.log, "log error "), IsEmpty());
}

TEST_F(GUIDesktopWidgets, ACheckButtonTogglesOnEachClickAndACommandButtonRunsItsLine) {
  ASSERT_TRUE(Start());
  const BaseRect check = {316, 81, 412, 111}, command = {84, 141, 180, 171}, badCommand = {200, 141, 296, 171};
  MoveInto(check);
  Await("MSG MouseInMsg Check");
  // Two clicks: checked, then unchecked, each told to the panel and thrown as its event. (The
  // second may reach the window as a double click, which a check button takes as a click.)
  std::size_t clicks = tree.Log().size();
  for (const char* state : {"checked=1 look=RepresentationDownOver", "checked=0 look=RepresentationNormalOver"}) {
    Press();
    Await(std::string("STATE Check at 252 21 selected=1 over=1 ") + state + " in frame");
    Release();
    Await("WM geLBtnUpEv");
  }
  EXPECT_THAT(Since(clicks, {"PROBE Checked", "PROBE Unchecked", "EVENT geChecked", "EVENT geUnchecked"}),
              ElementsAre("PROBE Checked Check", "EVENT geCheckedButton Check", "PROBE Unchecked Check",
                          "EVENT geUncheckedButton Check"));

  // The command button's line sets its key when the button is released over it.
  MoveInto(command);
  Await("MSG MouseInMsg Command");
  Press();
  Release();
  Await(std::string("CONFIG ") + kCommandKey + "=1 in frame");
  Await("EVENT geReleasedButton Command");

  // A line the console does not know: the console's error for it, each time, and the button and
  // the GUI go on working.
  MoveInto(badCommand);
  Await("MSG MouseInMsg BadCommand");
  for (int attempt = 0; attempt < 2; ++attempt) {
    Press();
    Release();
    Await("CONSOLE Property <NoSuchCommand> doesn't exist");
    Await("EVENT geReleasedButton BadCommand");
  }
  MoveInto(check);
  Press();
  Release();
  Await("PROBE Checked Check");
  const LauncherRun run = End();
  EXPECT_THAT(LinesStartingWith(run.log, "PROBE ButtonUp"),
              ElementsAre("PROBE ButtonUp Command", "PROBE ButtonUp BadCommand", "PROBE ButtonUp BadCommand"));
}

TEST_F(GUIDesktopWidgets, DraggingTheHandleMovesItsPanelByTheMouseMovementAlsoWhenThePointerLeavesTheHandle) {
  ASSERT_TRUE(Start());
  MoveTo(100, 210);
  Await("MSG MouseInMsg Handle");
  Press();
  const std::size_t pressed = mark;
  Await("STATE Handle at 0 0 selected=1 over=1 pressed=1 look=SelectedPressed in frame");
  Await("CAPTURE WindowManager in frame");
  // A small move, the panel follows under the pointer.
  MoveTo(120, 215);
  Await("STATE Mover at 40 146 ");
  // A jump far off the handle: the pointer is outside it when the window manager tests the hover,
  // and the capture still brings the move to the handle.
  MoveTo(420, 465);
  Await("STATE Mover at 340 396 ");
  Release();
  Await("EVENT geEndMove Handle");
  Await("CAPTURE none in frame");
  EXPECT_THAT(Since(pressed, {"EVENT geStartMove", "EVENT geMoving", "EVENT geEndMove", "MSG MouseOutMsg", "MSG MouseMoveMsg"}),
              ElementsAre("EVENT geStartMove Handle", "MSG MouseMoveMsg Handle 120 215 20 5", "EVENT geMoving Handle",
                          "MSG MouseOutMsg Handle", "MSG MouseMoveMsg Handle 420 465 300 250", "EVENT geMoving Handle",
                          "EVENT geEndMove Handle"));
  // Where it was left, the handle is hit, and no longer dragged.
  MoveTo(430, 475);
  const std::size_t moved = mark;
  Await("MSG MouseMoveMsg Handle 430 475 10 10");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"EVENT geMoving"}, moved), IsEmpty());
}

TEST_F(GUIDesktopWidgets, ATooltipShowsItsTextAtTheCursorOnceASecondOfTheSteppedClockHasPassedAndGoesWhenTheCursorLeaves) {
  ASSERT_TRUE(Start());
  MoveTo(330, 150);
  const std::string came = Await("MSG MouseInMsg Hint in frame");
  const std::string shown = Await("TOOLTIP shown Tooltip of Hint at 330 150 size ");
  // 1,000 ms at 20 ms a frame.
  EXPECT_EQ(FrameOf(shown) - FrameOf(came), 50) << came << "\n" << shown;
  // Moves over the same grob keep it.
  MoveTo(340, 160);
  Await("MSG MouseMoveMsg Hint 340 160 10 10");
  MoveTo(600, 450);
  Await("TOOLTIP hidden in frame");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"TOOLTIP"}), ElementsAre("TOOLTIP hidden", WithoutFrame(shown), "TOOLTIP hidden"));
}

// The window manager's base is 640 x 512 on a window of 1280 x 1024: each base unit is two pixels.
TEST_F(GUIDesktopWidgets, AtScaleTwoTheWidgetGetsBaseUnitsAndTheWindowManagersListenersTheWindowsPixels) {
  tree.WriteFile("Dat/Scripts/StartUp.qxs", "CreateProperty(int32, RenderSystem.iWidth, 1280)\n"
                                            "CreateProperty(int32, RenderSystem.iHeight, 1024)\n");
  const std::filesystem::path windowManager = tree.Folder() / "Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx";
  std::stringstream shipped;
  shipped << std::ifstream(windowManager).rdbuf();
  std::string text = shipped.str();
  for (auto [from, to] : {std::pair{"iBaseWidth\" t=\"i\" v=\"1024\"", "iBaseWidth\" t=\"i\" v=\"640\""},
                          std::pair{"iBaseHeight\" t=\"i\" v=\"768\"", "iBaseHeight\" t=\"i\" v=\"512\""}}) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "the shipped window manager file has no " << from;
    text.replace(at, std::string(from).size(), to);
  }
  tree.WriteFile("Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx", text);
  // A push button at (140, 30) to (236, 60) in base units.
  tree.WriteFile("Dat/Test/ScalePanel.Grob.qxx", R"(<Grob class="Wexel::CPanelContainer" name="ScalePanel">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v="120 30 0"/>
  <P n="ControlSize.fHScale" t="f" v="136"/><P n="ControlSize.fVScale" t="f" v="30"/>
  <Object n="soEventProcessor" class="StandIn::CWidgetProbe"/>
  <Sub>
    <Grob template="Dat/GUI/Grobs/Instances/Widgets/PushButton.Grob.qxx" name="ScaleButton">
      <P n="p3Position" t="p3" v="20 0 0"/>
    </Grob>
  </Sub>
</Grob>
)");
  ASSERT_TRUE(Start(WidgetStart("Dat/Test/ScalePanel.Grob.qxx"), "PROBE ready ScalePanel with 1 widgets"));
  int width = 0;
  int height = 0;
  ASSERT_TRUE(x.SizeOf(window, width, height));
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 1024);

  MoveTo(281, 79);
  Await("MSG MouseInMsg ScaleButton");
  // Ten base units each way from the last place.
  MoveTo(301, 99);
  Await("MSG MouseMoveMsg ScaleButton 150 49 10 10");
  Press();
  Await("MSG LBtnDownMsg ScaleButton 150 49 0 0");
  EXPECT_EQ(Await("WM geLBtnDownEv"), "WM geLBtnDownEv 301 99");
  Release();
  Await("EVENT geReleasedButton ScaleButton");
  // Where no grob is, nobody takes the press, and the window manager's grob throws its event all the same.
  MoveTo(1001, 801);
  Await("MSG MouseOutMsg ScaleButton");
  Press();
  EXPECT_EQ(Await("WM geLBtnDownEv"), "WM geLBtnDownEv 1001 801");
  Release();
  Await("WM geLBtnUpEv 1001 801");
  EXPECT_THAT(Since(0, {"MSG LBtn"}), ElementsAre("MSG LBtnDownMsg ScaleButton 150 49 0 0", "MSG LBtnUpMsg ScaleButton 150 49 0 0"));
  const LauncherRun run = End();
  EXPECT_THAT(run.log, Contains(MatchesRegex("frame [0-9]+: GUI scale 2 2")));
}

// Each button in each of the two ways of drawing a look: through "soRepresentation" (PushA) and
// through "ControlForms." (PushB). The cursor rests in the button's top right, away from the
// points read.
TEST_F(GUIWidgets, TheFrameAfterAPressOrAReleaseShowsTheButtonsLookForIt) {
  struct Case {
    const char* what;
    BaseRect button, other;
    std::string script;
    int frame;
    Rgb face;
  };
  const std::string overA = "5 move 150 84\n", overB = "5 move 266 84\n";
  const Case cases[] = {
      {"PushAHeld", kPushA, kPushB, overA + "8 button down left\n", 9, kDownOver},
      {"PushAReleased", kPushA, kPushB, overA + "8 button down left\n11 button up left\n", 12, kOver},
      {"PushAHeldOutside", kPushA, kPushB, overA + "8 button down left\n11 move 250 130\n", 12, kDown},
      {"PushBHeld", kPushB, kPushA, overB + "8 button down left\n", 9, kDownOver},
      {"PushBReleased", kPushB, kPushA, overB + "8 button down left\n11 button up left\n", 12, kOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LauncherRun run = Run(c.script, c.frame, std::string("GUIWidget") + c.what + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    ExpectAreas(picture, {{"the button", c.button, c.face, kPanel}, {"the other button, at rest", c.other, kAtRest, kPanel}}, {});
    // The label over the face, left of the cursor.
    const BaseRect label = {c.button.left + 16, c.button.top + 7, c.button.left + 56, c.button.top + 23};
    EXPECT_TRUE(AnyPixelOf(picture, OnScreen(label, {}), kWhite)) << "the label";
  }
}

// A quarter of its 400-unit track, from the first paint on.
TEST_F(GUIWidgets, TheProgressBarShowsItsFractionOfItsTrack) {
  const LauncherRun run = Run("", 3, "GUIWidgetProgress.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  const Rgb fill = {48, 192, 96}, track = {32, 32, 32};
  ExpectPixels(picture, {{84, 360, fill}, {183, 383, fill}, {184, 360, track}, {483, 383, track}, {83, 370, kPanel},
                         {130, 359, kPanel}, {130, 384, kPanel}, {484, 370, kPanel}});
}

TEST_F(GUIWidgets, TheTooltipShowsItsTextInItsBoxAtTheCursor) {
  const LauncherRun run = Run("5 move 340 150\n", 60, "GUIWidgetTooltip.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const std::vector<std::string> shown = LinesStartingWith(run.log, "TOOLTIP shown Tooltip of Hint at 340 150 size ");
  ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(run.log);
  int width = 0;
  int height = 0;
  ASSERT_EQ(std::sscanf(shown[0].c_str(), "TOOLTIP shown Tooltip of Hint at 340 150 size %d %d", &width, &height), 2);
  ASSERT_GT(width, 24);
  ASSERT_LE(FrameOf(shown[0]), 60);
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  // The box from the cursor's tip on, right of Hint's right edge (412) and of the panel's colour
  // around; the cursor covers its top left.
  const int right = 340 + width;
  const int bottom = 150 + height;
  ASSERT_GT(right, 412);
  ExpectPixels(picture, {{right - 1, 150, kTooltipColour}, {right - 1, bottom - 1, kTooltipColour}, {right, 150 + height / 2, kPanel},
                         {right - 2, 149, kPanel}, {right - 2, bottom, kPanel}});
  EXPECT_TRUE(AnyPixelOf(picture, {360, 150, right, bottom}, kBlack)) << "the tooltip's text";
}

TEST_F(GUIWidgets, AWidgetFileNamingAnUnknownBehaviourFailsNamingTheFileAndLineAndLeavesNothingInThePanel) {
  tree.WriteFile("Dat/Test/UnknownBehaviour.Grob.qxx", R"(<Grob name="Unknown">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Wexel::CNoSuchEventProcessor"/>
</Grob>
)");
  tree.WriteFile("Dat/Test/UnknownButton.Grob.qxx", R"(<Grob template="Dat/GUI/Grobs/Instances/Widgets/PushButton.Grob.qxx" name="Unknown">
  <P n="p3Position" t="p3" v="20 400 0"/>
  <Object n="soEventProcessor" class="Wexel::CNoSuchButton"/>
</Grob>
)");
  tree.WriteFile("Dat/Test/LaterButton.Grob.qxx", R"(<Grob template="Dat/GUI/Grobs/Instances/Widgets/PushButton.Grob.qxx" name="Later">
  <P n="p3Position" t="p3" v="20 400 0"/>
</Grob>
)");
  std::map<std::string, std::string> environment = WidgetStart();
  environment.insert({"STANDIN_PROBE_CHILDREN", "Dat/Test/UnknownBehaviour.Grob.qxx,Dat/Test/UnknownButton.Grob.qxx,Dat/Test/LaterButton.Grob.qxx"});
  // The panel's buttons work after the failures, and so does the one loaded after them, at (84, 460).
  const LauncherRun run = Run("5 move 100 90\n8 button down left\n10 button up left\n12 move 100 470\n14 button down left\n16 button up left\n",
                              20, "GUIWidgetAfterUnknownBehaviour.png", environment);
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const std::vector<std::string> loads = LinesStartingWith(run.log, "PROBE child ");
  ASSERT_EQ(loads.size(), 3u) << ::testing::PrintToString(run.log);
  // The grob library's error, naming the file and the line of the class; the panel keeps its nine.
  const std::pair<const char*, const char*> failures[] = {{"UnknownBehaviour", "Wexel::CNoSuchEventProcessor"},
                                                          {"UnknownButton", "Wexel::CNoSuchButton"}};
  for (std::size_t i = 0; i < std::size(failures); ++i) {
    const std::string file = std::string("Dat/Test/") + failures[i].first + ".Grob.qxx";
    EXPECT_THAT(loads[i], HasSubstr("PROBE child " + file + " failed: " + file + ":3: Can't create the object \"" +
                                    failures[i].second + "\" (kind 0) of property \"soEventProcessor\""));
    EXPECT_THAT(loads[i], HasSubstr("; 9 under the panel"));
  }
  EXPECT_THAT(loads[2], MatchesRegex("PROBE child Dat/Test/LaterButton.Grob.qxx as #[0-9]+; 10 under the panel"));
  EXPECT_THAT(LinesStartingWith(run.log, "PROBE ButtonUp"), ElementsAre("PROBE ButtonUp PushA", "PROBE ButtonUp Later"));
}
