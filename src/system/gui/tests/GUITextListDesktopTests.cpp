// The text list in the real program: the stand-in root loads the text-list test panel of the
// tests' data folder (TextListPanel.Grob.qxx, whose header lists each place) under the shipped
// window manager; the panel's probe fills the list with twenty strings and logs what the list
// tells it and which texts its rows show (TextListProbe.h). On a desktop (a virtual X server) real
// pointer moves and presses through XTest reach the rows through the message pump, the GUI event
// manager and the window manager's routing; each step waits on what the program logged. Without a
// display, the input script acts at known frames and a later frame's screenshot shows the rows and
// the scroll bar.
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
using ::testing::StartsWith;

const char kTextListPanel[] = "Dat/Test/TextListPanel.Grob.qxx";
const char kReady[] = "PROBE ready TextListPanel with ";
const int kStrings = 20, kShownRows = 5, kRowHeight = 17;

// The list's ground, its rows' text colours and its scroll bar's track and slider, as the panel's
// file describes them.
const Rgb kGround = {24, 32, 48}, kWhite = {255, 255, 255}, kChecked = {255, 217, 51};
const Rgb kTrack = {32, 32, 32}, kSlider = {176, 176, 176};
const BaseRect kRows = {53, 50, 152, 135}, kSelectLast = {52, 630, 148, 660};
const int kScrollX = 160, kSliderTopAtZero = 66, kSliderTopAtOne = 95, kSliderHeight = 24;

std::string Text(int i) { return "Line" + std::to_string(i + 1); }
std::string Texts() {
  std::string texts = "Names:";
  for (int i = 0; i < kStrings; ++i) texts += (i > 0 ? "," : "") + Text(i);
  return texts;
}
// The rows as the probe logs them when the window starts at `first`.
std::string RowsFrom(int first) {
  std::string rows = "PROBE rows Names ";
  for (int row = 0; row < kShownRows; ++row) rows += (row > 0 ? "|" : "") + Text(first + row);
  return rows;
}
BaseRect RowBox(int row) { return {kRows.left, kRows.top + row * kRowHeight, kRows.right, kRows.top + (row + 1) * kRowHeight}; }
int MidX(const BaseRect& rect) { return (rect.left + rect.right) / 2; }
int MidY(const BaseRect& rect) { return (rect.top + rect.bottom) / 2; }

// Runs on the stepped clock; two presses never make a double click.
std::map<std::string, std::string> TextListStart() {
  std::map<std::string, std::string> environment = PanelsStart("", kTextListPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"},
                      {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"},
                      {"STANDIN_PROBE_TEXTLIST", Texts()},
                      {"STANDIN_PROBE_VALUES", "Names:TextListData.iFirstItem,Names/VerticalScrollBar:ScrollBarData.fValue,"
                                               "Names/VerticalScrollBar:LocalState.bVisible"}});
  return environment;
}

void AddTextListPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
}

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopTextList : public CPanelDesktopTest {
protected:
  GUIDesktopTextList() { AddTextListPanel(tree); }

  // The pointer starts beside the panel, where no widget is.
  bool Start() {
    if (!StartPanel(TextListStart(), kReady)) return false;
    MoveTo(1010, 750);
    mark = 0;
    return true;
  }
  void ClickAt(int x, int y, const std::string& over) {
    MoveTo(x, y);
    Await("MSG MouseInMsg " + over);
    Press();
    Release();
  }
};

}  // namespace

TEST_F(GUIDesktopTextList, AClickedRowIsSelectedAndTheLastStringSelectedScrollsIntoView) {
  ASSERT_TRUE(Start());
  Await("PROBE text list Names filled with 20 strings");
  Await(RowsFrom(0));
  Await("VALUE Names/VerticalScrollBar LocalState.bVisible=true in frame");

  // A click on the third row selects the third string; the panel hears it and the list's event.
  const BaseRect row2 = RowBox(2);
  ClickAt(row2.left + 5, MidY(row2), "TextItem");
  const std::size_t clicked = mark;
  Await("PROBE SelectionChanged Names ");
  EXPECT_THAT(Since(clicked, {"PROBE SelectionChanged", "EVENT geSelectionChanged"}),
              ElementsAre("PROBE SelectionChanged Names item=2 text=Line3", "EVENT geSelectionChanged Names"));

  // The button asks for the last string: the window moves down to show it in the last row.
  ClickAt(MidX(kSelectLast), MidY(kSelectLast), "SelectLast");
  const std::size_t asked = mark;
  Await("PROBE SelectionChanged Names item=19 text=Line20");
  Await("VALUE Names TextListData.iFirstItem=15 in frame");
  Await("VALUE Names/VerticalScrollBar ScrollBarData.fValue=1 in frame");
  Await(RowsFrom(15));
  EXPECT_THAT(Since(asked, {"PROBE select", "PROBE SelectionChanged"}),
              ElementsAre("PROBE select Line20 in Names", "PROBE SelectionChanged Names item=19 text=Line20"));
  End();
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

class GUITextList : public ::testing::Test {
protected:
  GUITextList() : tree({"StandInRoot"}) { AddTextListPanel(tree); }

  LauncherRun Run(const std::string& script, int frame, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::map<std::string, std::string> environment = TextListStart();
    environment.insert({"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 30)});
    return RunScript(tree, script, frame, shot, environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// Every row shows a text; the checked one in the checked colour. The slider stands at the top of
// its track, or at the bottom once the last string was chosen.
TEST_F(GUITextList, TheRowsAndTheScrollBarShowTheWindowAndTheChoice) {
  struct Case {
    const char* what;
    std::string script;
    int checkedRow;  // -1: none
    int sliderTop;
  };
  const std::string last = "5 move " + std::to_string(MidX(kSelectLast)) + " " + std::to_string(MidY(kSelectLast)) +
                           "\n8 button down left\n10 button up left\n";
  const Case cases[] = {
      {"Filled", "", -1, kSliderTopAtZero},
      {"LastSelected", last, 4, kSliderTopAtOne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LauncherRun run = Run(c.script + "14 move 900 700\n", 20, std::string("GUITextList") + c.what + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    for (int row = 0; row < kShownRows; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      EXPECT_EQ(AnyPixelOf(picture, OnScreen(RowBox(row), {}), kChecked), row == c.checkedRow);
      EXPECT_EQ(AnyPixelOf(picture, OnScreen(RowBox(row), {}), kWhite), row != c.checkedRow);
    }
    const int otherEnd = c.sliderTop == kSliderTopAtZero ? kSliderTopAtZero + kSliderHeight + 2 : kSliderTopAtOne - 2;
    ExpectPixels(picture, {{kScrollX, c.sliderTop + 1, kSlider},
                           {kScrollX, c.sliderTop + kSliderHeight - 2, kSlider},
                           {kScrollX, otherEnd, kTrack},
                           {MidX(kRows), kRows.bottom - 1, kGround},
                           {MidX(kRows), kRows.bottom + 1, {51, 51, 51}}});
  }
}
