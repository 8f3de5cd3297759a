// The combo box in the real program: the stand-in root loads the combo-box test panel of the tests'
// data folder (ComboPanel.Grob.qxx, whose header lists each part's place) under the shipped window
// manager; the panel's probe fills the combo box's list with "Red", "Green" and "Blue" and logs what
// changes (ComboProbe.h, ChoosingProbe.h). On a desktop (a virtual X server) real pointer moves,
// presses and keys through XTest reach the combo box through the message pump, the GUI event
// manager and the window manager's routing; each step waits on what the program logged. Without a
// display, the input script acts at known frames and a later frame's screenshot shows what the
// combo box drew.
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
using ::testing::IsEmpty;

const char kComboPanel[] = "Dat/Test/ComboPanel.Grob.qxx";
const char kReady[] = "PROBE ready ComboPanel with ";
const char kFilled[] = "PROBE grob list Combo/List filled with 3 items";

// The panel's colours and the combo box's looks, as the panel's file describes them.
const Rgb kPanel = {51, 51, 51}, kComboGround = {32, 48, 80}, kEditGround = {24, 32, 48}, kWhite = {255, 255, 255};
const Rgb kRestingFace = {40, 80, 200}, kPressedFace = {150, 30, 90};

// Places in base units, which are the window's pixels at 1024 x 768.
const BaseRect kEditBox = {52, 50, 232, 70}, kOpener = {232, 50, 252, 70};
const BaseRect kList = {52, 70, 252, 170};
const char* const kItems[] = {"Red", "Green", "Blue"};
BaseRect ItemBox(int item) { return {kList.left, kList.top + 20 * item, kList.right, kList.top + 20 * (item + 1)}; }

int MidX(const BaseRect& rect) { return (rect.left + rect.right) / 2; }
int MidY(const BaseRect& rect) { return (rect.top + rect.bottom) / 2; }

std::string ItemPath(int item) { return "Combo/List/TextItem" + std::to_string(item); }

// What the probe logs as VALUE lines when it changes.
std::string WatchedValues() {
  std::string values = "Combo:ControlSize.fVScale,Combo/List:LocalState.bVisible,"
                       "Combo/ListOpener:CheckButtonData.bPressed,Combo/EditBox:EditBoxData.sText,"
                       "Combo/EditBox/Text:sText";
  for (int item = 0; item < 3; ++item) values += "," + ItemPath(item) + ":sText";
  return values;
}

// Runs on the stepped clock; a press never joins the one before it into a double click.
std::map<std::string, std::string> ComboStart() {
  std::map<std::string, std::string> environment = PanelsStart("", kComboPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"},
                      {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"},
                      {"STANDIN_PROBE_GROB_LIST", "Combo/List:Red,Green,Blue"},
                      {"STANDIN_PROBE_VALUES", WatchedValues()}});
  return environment;
}

void AddComboPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
}

// An input script's click at the middle of a rectangle, from drain `at` on (four drains).
std::string ScriptClick(const BaseRect& rect, int at) {
  const std::string where = std::to_string(MidX(rect)) + " " + std::to_string(MidY(rect));
  return std::to_string(at) + " move " + where + "\n" + std::to_string(at + 2) + " button down left\n" +
         std::to_string(at + 4) + " button up left\n";
}

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopComboBox : public CPanelDesktopTest {
protected:
  GUIDesktopComboBox() { AddComboPanel(tree); }

  bool Start() { return StartPanelWithPointerAside(ComboStart(), kReady); }
  void ClickOn(const BaseRect& rect, const std::string& name) {
    MoveTo(MidX(rect), MidY(rect));
    Await("MSG MouseInMsg " + name);
    Click();
  }
  void Open() {
    ClickOn(kOpener, "ListOpener");
    Await("VALUE Combo ControlSize.fVScale=120 in frame");
    Await("VALUE Combo/List LocalState.bVisible=true in frame");
  }
  // Chooses an item of the open list: its text shows in the edit box and the list closes.
  void Choose(int item) {
    ClickOn(ItemBox(item), "TextItem" + std::to_string(item));
    Await(std::string("VALUE Combo/EditBox EditBoxData.sText=") + kItems[item] + " in frame");
    Await("VALUE Combo ControlSize.fVScale=20 in frame");
    Await("VALUE Combo/List LocalState.bVisible=false in frame");
    Await("VALUE Combo/ListOpener CheckButtonData.bPressed=false in frame");
  }
};

}  // namespace

// The opener opens the list, an item's click shows its text and closes it; a second choice leaves
// the first item's text alone, and what is typed into the edit box then renames the second item
// only.
TEST_F(GUIDesktopComboBox, ChoosingShowsTheItemAndTypingRenamesOnlyTheItemChosenLast) {
  ASSERT_TRUE(Start());
  Await(kFilled);
  Await("VALUE Combo ControlSize.fVScale=20 in frame");
  Await("VALUE Combo/List LocalState.bVisible=false in frame");

  Open();
  Choose(1);
  Await("VALUE Combo/EditBox/Text sText=Green in frame");
  Open();
  Choose(2);

  // A click at the right of the text puts the caret after it; the typed letter goes there.
  MoveTo(kEditBox.right - 10, MidY(kEditBox));
  Await("MSG MouseInMsg EditBox");
  Click();
  Await("MSG LBtnUpMsg EditBox");
  Mark();
  x.TapKey("x");
  Await("VALUE Combo/List/TextItem2 sText=Bluex in frame");
  Await("VALUE Combo/EditBox EditBoxData.sText=Bluex in frame");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"VALUE " + ItemPath(0) + " ", "VALUE " + ItemPath(1) + " "}),
              ElementsAre("VALUE Combo/List/TextItem0 sText=Red", "VALUE Combo/List/TextItem1 sText=Green"));
  EXPECT_THAT(Lines(run.log, {"VALUE Combo/EditBox/Text "}).back(), "VALUE Combo/EditBox/Text sText=Bluex");
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

class GUIComboBox : public ::testing::Test {
protected:
  GUIComboBox() : tree({"StandInRoot"}) { AddComboPanel(tree); }

  // Runs `script` until a little after the screenshot of frame `frame`, kept as an artefact.
  LauncherRun Run(const std::string& script, int frame, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::map<std::string, std::string> environment = ComboStart();
    environment.insert({"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 30)});
    return RunScript(tree, script, frame, shot, environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// Open, the combo box's ground reaches under the list, whose items show their texts in white; a
// choice closes it, and the edit box shows the item's text: "Green" wider than "Red".
TEST_F(GUIComboBox, TheOpenListShowsItsItemsAndAChoiceShowsInTheEditBox) {
  struct Case {
    const char* what;
    std::string script;
    int chosen;  // -1: the list is left open
  };
  const std::string open = ScriptClick(kOpener, 5);
  const Case cases[] = {
      {"Open", open + "12 move 900 700\n", -1},
      {"ChoseRed", open + ScriptClick(ItemBox(0), 12) + "19 move 900 700\n", 0},
      {"ChoseGreen", open + ScriptClick(ItemBox(1), 12) + "19 move 900 700\n", 1},
  };
  std::map<int, int> widths;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LauncherRun run = Run(c.script, 24, std::string("GUIComboBox") + c.what + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_THAT(LinesStartingWith(run.log, "log error "), IsEmpty());
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    if (c.chosen < 0) {
      EXPECT_EQ(Lines(run.log, {"VALUE Combo ControlSize"}).back(), "VALUE Combo ControlSize.fVScale=120");
      // The combo box's ground in the list's empty rows, the panel just below and beside it, and
      // the opener pressed.
      ExpectPixels(picture, {{kList.left, ItemBox(3).top, kComboGround},
                             {kList.right - 1, kList.bottom - 1, kComboGround},
                             {MidX(kList), kList.bottom, kPanel},
                             {kList.right, MidY(kList), kPanel},
                             {kOpener.left + 2, kOpener.top + 2, kPressedFace}});
      for (int item = 0; item < 3; ++item) {
        EXPECT_TRUE(AnyPixelOf(picture, OnScreen(ItemBox(item), {}), kWhite)) << kItems[item];
      }
      continue;
    }
    EXPECT_EQ(Lines(run.log, {"VALUE Combo/EditBox EditBoxData"}).back(),
              std::string("VALUE Combo/EditBox EditBoxData.sText=") + kItems[c.chosen]);
    EXPECT_EQ(Lines(run.log, {"VALUE Combo ControlSize"}).back(), "VALUE Combo ControlSize.fVScale=20");
    // Closed: the list's place shows the panel; the edit box shows the text on its ground.
    EXPECT_THAT(PixelsOtherThan(picture, OnScreen(kList, {}), kPanel), IsEmpty());
    ExpectPixels(picture, {{kEditBox.left, kEditBox.top, kEditGround},
                           {kEditBox.right - 1, kEditBox.bottom - 1, kEditGround},
                           {kOpener.left + 2, kOpener.top + 2, kRestingFace}});
    const auto [left, right] = ColumnsOf(picture, OnScreen(kEditBox, {}), kWhite);
    ASSERT_GE(left, 0) << "no text";
    EXPECT_LT(left, kEditBox.left + 12);
    widths[c.chosen] = right - left;
  }
  EXPECT_LT(widths[0], widths[1]);
}

// After two choices and a letter typed into the edit box, the list opened again shows the first
// item as it was and the second item renamed, in the checked green: its text ends further right
// than the unrenamed one did, the others end where they did.
TEST_F(GUIComboBox, TheReopenedListShowsOnlyTheItemChosenLastRenamed) {
  const Rgb kCheckedGreen = {0, 178, 0};
  const std::string open = ScriptClick(kOpener, 5);
  const LauncherRun before = Run(open + "12 move 900 700\n", 18, "GUIComboBoxBeforeRenaming.png");
  ASSERT_EQ(before.exitCode, 0) << before.errorOutput;
  std::vector<int> rights;
  {
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    for (int item = 0; item < 3; ++item) {
      rights.push_back(ColumnsOf(picture, OnScreen(ItemBox(item), {}), kWhite).second);
    }
  }

  // Green, then Blue; the caret put after "Blue" by a click at the right of the field, an "x"
  // typed, the list opened again.
  const std::string rightOfText = std::to_string(kEditBox.right - 10) + " " + std::to_string(MidY(kEditBox));
  const std::string script = open + ScriptClick(ItemBox(1), 12) + ScriptClick(kOpener, 19) + ScriptClick(ItemBox(2), 26) +
                             "33 move " + rightOfText + "\n35 button down left\n37 button up left\n39 text x\n" +
                             ScriptClick(kOpener, 42) + "49 move 900 700\n";
  const LauncherRun after = Run(script, 56, "GUIComboBoxRenamed.png");
  ASSERT_EQ(after.exitCode, 0) << after.errorOutput;
  EXPECT_THAT(Lines(after.log, {"VALUE Combo/List/TextItem"}),
              ElementsAre("VALUE Combo/List/TextItem0 sText=Red", "VALUE Combo/List/TextItem1 sText=Green",
                          "VALUE Combo/List/TextItem2 sText=Blue", "VALUE Combo/List/TextItem2 sText=Bluex"));
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  EXPECT_EQ(ColumnsOf(picture, OnScreen(ItemBox(0), {}), kWhite).second, rights[0]);
  EXPECT_EQ(ColumnsOf(picture, OnScreen(ItemBox(1), {}), kWhite).second, rights[1]);
  EXPECT_FALSE(AnyPixelOf(picture, OnScreen(ItemBox(2), {}), kWhite));
  EXPECT_GT(ColumnsOf(picture, OnScreen(ItemBox(2), {}), kCheckedGreen).second, rights[2] + 3);
}
