// The scrolling and choosing widgets in the real program: the stand-in root loads the choosing
// test panel of the tests' data folder (ChoosingPanel.Grob.qxx, whose header lists each widget's
// place) under the shipped window manager; the panel's probe behaviour fills its list and its
// option text, opens its alert when asked and logs what its widgets do and tell it
// (ChoosingProbe.h). On a desktop (a virtual X server) real pointer moves, presses and wheel turns
// through XTest reach the widgets through the message pump, the GUI event manager and the window
// manager's routing; each step waits on what the program logged. Without a display, the input
// script acts at known frames and a later frame's screenshot shows what the widgets drew.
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
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;

const char kChoosingPanel[] = "Dat/Test/ChoosingPanel.Grob.qxx";
const char kReady[] = "PROBE ready ChoosingPanel with ";

// The panel's colours and its widgets' looks, as its file describes them.
const Rgb kPanel = {51, 51, 51}, kTrack = {32, 32, 32}, kWhite = {255, 255, 255};
const Rgb kKnob = {176, 176, 176}, kOver = {0, 140, 140};
const Rgb kAlertGround = {96, 32, 32}, kWarningFace = {200, 100, 0};

// Places in base units, which are the window's pixels at 1024 x 768.
const BaseRect kSlider = {332, 50, 532, 66};
const BaseRect kPrevious = {332, 130, 362, 160}, kItemText = {362, 130, 502, 160}, kNext = {502, 130, 532, 160};
const BaseRect kShowAlert = {52, 630, 148, 660}, kOutside = {168, 630, 264, 660};
const BaseRect kAlert = {352, 330, 672, 480}, kAlertImage = {368, 346, 416, 394}, kAlertText = {432, 346, 656, 406};
const BaseRect kButtonOK = {400, 434, 496, 464};

// The list's rows, its scroll bar's parts and its items' text colours.
const BaseRect kRows = {52, 50, 152, 135}, kButtonUp = {152, 50, 168, 66}, kButtonDown = {152, 119, 168, 135};
const int kRowHeight = 17, kShownRows = 5, kItems = 8;
const int kScrollX = 160, kKnobTopAtZero = 66, kKnobTopAtOne = 95, kKnobHeight = 24;
const Rgb kChecked = {255, 217, 51};

// The list's items, as the probe makes them: item i shows i + 1 letters W, so that each is wider
// than the one before by the same step.
std::string ItemTexts() {
  std::string texts = "Items:";
  for (int i = 0; i < kItems; ++i) texts += std::string(i > 0 ? "," : "") + std::string(i + 1, 'W');
  return texts;
}
std::string ItemName(int i) { return "Item" + std::to_string(i); }
// Row `row` of the list, on the screen.
BaseRect RowBox(int row) { return {kRows.left, kRows.top + row * kRowHeight, kRows.right, kRows.top + (row + 1) * kRowHeight}; }

// The knob's place on the slider at either end of its track, and its rectangle on the screen there.
const char kKnobAtStart[] = "VALUE Slider/SliderButton p3Position=0 0 0";
const char kKnobAtEnd[] = "VALUE Slider/SliderButton p3Position=184 0 0";
const BaseRect kKnobStart = {332, 50, 348, 66}, kKnobEnd = {516, 50, 532, 66};

// The option text's entries, which the probe gives it in this order.
const char kOptionTexts[] = "Options:Red,Green,Blue";

// The middle of a rectangle, where the tests point at it.
int MidX(const BaseRect& rect) { return (rect.left + rect.right) / 2; }
int MidY(const BaseRect& rect) { return (rect.top + rect.bottom) / 2; }

// What the probe logs as VALUE lines when it changes.
std::string WatchedValues() {
  std::string values = "Slider/SliderButton:p3Position,Slider:SliderData.fValue,Options/ItemText:sText,"
                       "Options:OptionTextData.iSelectedItem,Alert:LocalState.bVisible,Alert:LocalState.bDisabled,"
                       "Alert/AlertText:sText,Alert:AlertWindowData.sAlertImage,Items:ListData.iFirstItem,"
                       "Items/VerticalScrollBar:ScrollBarData.fValue";
  for (int i = 0; i < kItems; ++i) values += ",Items/List/" + ItemName(i) + ":LocalState.bVisible";
  return values;
}

// Runs on the stepped clock; a press never joins the one before it into a double click, however
// near in time they come, unless a test asks for it.
std::map<std::string, std::string> ChoosingStart() {
  std::map<std::string, std::string> environment = PanelsStart("", kChoosingPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"},
                      {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"},
                      {"STANDIN_PROBE_OPTIONS", kOptionTexts},
                      {"STANDIN_PROBE_LIST", ItemTexts()},
                      {"STANDIN_PROBE_VALUES", WatchedValues()}});
  return environment;
}

void AddChoosingPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

class GUIChoosing : public ::testing::Test {
protected:
  GUIChoosing() : tree({"StandInRoot"}) { AddChoosingPanel(tree); }

  // Runs `script` until a little after the screenshot of frame `frame`, kept as an artefact named
  // `artefact`.
  LauncherRun Run(const std::string& script, int frame, const std::string& artefact,
                  const std::map<std::string, std::string>& environment = ChoosingStart()) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    // Input makes the message pump drain more often than it presents frames: the run goes on long
    // enough for the frame to come.
    std::map<std::string, std::string> longer = environment;
    longer.insert({"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 30)});
    return RunScript(tree, script, frame, shot, longer);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopChoosing : public CPanelDesktopTest {
protected:
  GUIDesktopChoosing() { AddChoosingPanel(tree); }

  bool Start(const std::map<std::string, std::string>& environment = ChoosingStart()) {
    return StartPanelWithPointerAside(environment, kReady);
  }

  // Each item's last place and visibility as the probe logged them: the items from `first` on
  // stacked in the rows, the others hidden and moved off the list. The probe logs them as it paints
  // the frames after the list moved them, so the log is awaited until it shows them or the wait ends.
  void ExpectWindow(int first) {
    WaitForLog(tree, [&](const std::vector<std::string>& log) {
      for (int i = 0; i < kItems; ++i) {
        if (!LastStateLine(log, i).starts_with(ExpectedState(first, i)) || LastValueLine(log, i) != ExpectedValue(first, i)) {
          return false;
        }
      }
      return true;
    });
    const std::vector<std::string> log = tree.Log();
    for (int i = 0; i < kItems; ++i) {
      SCOPED_TRACE(ItemName(i));
      EXPECT_THAT(LastStateLine(log, i), ::testing::StartsWith(ExpectedState(first, i)));
      EXPECT_EQ(LastValueLine(log, i), ExpectedValue(first, i));
    }
  }
  static bool Shown(int first, int i) { return i >= first && i < first + kShownRows; }
  static std::string ExpectedState(int first, int i) {
    return "STATE " + ItemName(i) + " at " + (Shown(first, i) ? "0 " + std::to_string((i - first) * kRowHeight) : "-50 -50") + " ";
  }
  static std::string ExpectedValue(int first, int i) {
    return "VALUE Items/List/" + ItemName(i) + " LocalState.bVisible=" + (Shown(first, i) ? "true" : "false");
  }
  static std::string LastStateLine(const std::vector<std::string>& log, int i) {
    return LastOf(Lines(log, {"STATE " + ItemName(i) + " at "}));
  }
  static std::string LastValueLine(const std::vector<std::string>& log, int i) {
    return LastOf(Lines(log, {"VALUE Items/List/" + ItemName(i) + " "}));
  }
  static std::string LastOf(const std::vector<std::string>& lines) { return lines.empty() ? std::string() : lines.back(); }
  // Waits for the list's first shown item to become `first`.
  void AwaitFirst(int first) { Await("VALUE Items ListData.iFirstItem=" + std::to_string(first) + " in frame"); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The list.

TEST_F(GUIDesktopChoosing, TheListScrollsWithItsScrollBarsSliderItsArrowsAndTheWheel) {
  ASSERT_TRUE(Start());
  Await("PROBE list Items filled with 8 items");
  AwaitFirst(0);
  ExpectWindow(0);

  // The slider dragged past the end of its track shows the last five; past its start, the first.
  MoveTo(kScrollX, kKnobTopAtZero + 12);
  Await("MSG MouseInMsg SliderButton");
  Press();
  Await("CAPTURE WindowManager in frame");
  MoveTo(kScrollX + 30, 400);
  AwaitFirst(3);
  Await("VALUE Items/VerticalScrollBar ScrollBarData.fValue=1 in frame");
  ExpectWindow(3);
  MoveTo(kScrollX, 10);
  AwaitFirst(0);
  ExpectWindow(0);
  Release();
  Await("CAPTURE none in frame");

  // Each arrow click steps one item.
  MoveTo(MidX(kButtonDown), MidY(kButtonDown));
  Await("MSG MouseInMsg ButtonDown");
  Click();
  AwaitFirst(1);
  ExpectWindow(1);
  Click();
  AwaitFirst(2);
  MoveTo(MidX(kButtonUp), MidY(kButtonUp));
  Await("MSG MouseInMsg ButtonUp");
  Click();
  AwaitFirst(1);
  ExpectWindow(1);

  // So does each notch of the wheel over the track below the slider: towards the user goes down.
  MoveTo(kScrollX, kButtonDown.top - 3);
  Await("MSG MouseInMsg VerticalScrollBar");
  TurnWheel(-1);
  AwaitFirst(2);
  ExpectWindow(2);
  TurnWheel(1);
  AwaitFirst(1);
  ExpectWindow(1);
  End();
}

TEST_F(GUIDesktopChoosing, AClickOnAnItemSelectsItAndThePanelReadsWhich) {
  ASSERT_TRUE(Start());
  Await("PROBE list Items filled with 8 items");
  const BaseRect row2 = RowBox(2), row4 = RowBox(4);
  MoveTo(row2.left + 5, MidY(row2));
  Await("MSG MouseInMsg Item2");
  const std::size_t first = mark;
  Click();
  const std::string selected = Await("PROBE SelectionChanged Items ");
  EXPECT_THAT(selected, MatchesRegex("PROBE SelectionChanged Items item=2 id=[0-9]+ Item2"));
  Await("STATE Item2 at 0 34 selected=1 over=1 checked=1 ");
  // Another item: the first is unchecked, the panel hears of the new one.
  MoveTo(row4.left + 5, MidY(row4));
  Await("MSG MouseInMsg Item4");
  Click();
  EXPECT_THAT(Await("PROBE SelectionChanged Items "), MatchesRegex("PROBE SelectionChanged Items item=4 id=[0-9]+ Item4"));
  Await("STATE Item2 at 0 34 selected=0 over=0 checked=0 ");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"PROBE SelectionChanged"}, first), ::testing::SizeIs(2));
}

// The desktop joins two presses into a double click however long apart they come.
TEST_F(GUIDesktopChoosing, ADoubleClickOnAnItemReachesThePanelWithTheItem) {
  std::map<std::string, std::string> environment = ChoosingStart();
  environment.erase("SDL_MOUSE_DOUBLE_CLICK_RADIUS");
  environment["SDL_MOUSE_DOUBLE_CLICK_TIME"] = "86400000";
  ASSERT_TRUE(Start(environment));
  Await("PROBE list Items filled with 8 items");
  const BaseRect row1 = RowBox(1);
  MoveTo(row1.left + 5, MidY(row1));
  Await("MSG MouseInMsg Item1");
  const std::size_t first = mark;
  Click();
  const std::string selected = Await("PROBE SelectionChanged Items ");
  Click();
  Await("PROBE DblClicked Item1");
  EXPECT_THAT(Since(first, {"MSG LBtn"}), ElementsAre(::testing::StartsWith("MSG LBtnDownMsg Item1 "), ::testing::StartsWith("MSG LBtnUpMsg Item1 "),
                                                      ::testing::StartsWith("MSG LBtnDClickMsg Item1 "), ::testing::StartsWith("MSG LBtnUpMsg Item1 ")));
  // The double click selects nothing more; the item stays selected.
  EXPECT_THAT(Since(first, {"PROBE SelectionChanged", "PROBE DblClicked"}), ElementsAre(WithoutFrame(selected), "PROBE DblClicked Item1"));
  EXPECT_THAT(selected, MatchesRegex("PROBE SelectionChanged Items item=1 id=[0-9]+ Item1"));
  End();
}

// The rows after the list was scrolled: row r shows item first + r, whose text (first + r + 1
// letters W) ends one letter's step further right than the row above; the rows below the fifth and
// the place hidden items are moved to show nothing.
TEST_F(GUIChoosing, TheListShowsTheItemsItWasScrolledToInItsRows) {
  const std::string down = "5 move " + std::to_string(MidX(kButtonDown)) + " " + std::to_string(MidY(kButtonDown)) + "\n";
  struct Case {
    const char* what;
    std::string script;
    int first;
    int knobTop;
  };
  const Case cases[] = {
      {"AtTheTop", "", 0, kKnobTopAtZero},
      {"SliderDraggedPastTheEnd", "5 move 160 78\n8 button down left\n10 move 190 500\n12 button up left\n", 3, kKnobTopAtOne},
      {"OneArrowStep", down + "8 button down left\n10 button up left\n", 1, -1},
  };
  int rightOfFirst = -1, step = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LauncherRun run = Run(c.script + "14 move 900 700\n", 20, std::string("GUIChoosingList") + c.what + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(Lines(run.log, {"VALUE Items ListData.iFirstItem"}).back(), "VALUE Items ListData.iFirstItem=" + std::to_string(c.first));
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    std::vector<int> rights;
    for (int row = 0; row < kShownRows; ++row) {
      const auto [left, right] = ColumnsOf(picture, OnScreen(RowBox(row), {}), kWhite);
      ASSERT_GE(left, 0) << "no text in row " << row;
      rights.push_back(right);
    }
    if (c.first == 0) {
      rightOfFirst = rights[0];
      step = rights[1] - rights[0];
      ASSERT_GT(step, 4);
    }
    for (int row = 0; row < kShownRows; ++row) {
      EXPECT_NEAR(rights[row], rightOfFirst + (c.first + row) * step, 1) << "row " << row;
    }
    EXPECT_FALSE(AnyPixelOf(picture, OnScreen({kRows.left, kRows.bottom, kRows.right, kRows.bottom + kRowHeight}, {}), kWhite))
        << "below the rows";
    EXPECT_FALSE(AnyPixelOf(picture, OnScreen({kRows.left - 50, kRows.top - 50, kRows.right - 50, kRows.top - 50 + kRowHeight}, {}),
                            kWhite))
        << "where hidden items are moved";
    if (c.knobTop >= 0) {
      ExpectPixels(picture, {{kScrollX, c.knobTop, {176, 176, 176}}, {kScrollX, c.knobTop + kKnobHeight - 1, {176, 176, 176}},
                             {kScrollX, c.knobTop == kKnobTopAtZero ? kKnobTopAtZero + kKnobHeight : kKnobTopAtOne - 1, kTrack}});
    }
  }
}

// A clicked item shows its text in the checked colour; the others stay white.
TEST_F(GUIChoosing, ASelectedItemShowsItsTextChecked) {
  const BaseRect row3 = RowBox(3);
  const LauncherRun run = Run("5 move 60 " + std::to_string(MidY(row3)) + "\n8 button down left\n10 button up left\n12 move 900 700\n",
                              16, "GUIChoosingListSelected.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const std::vector<std::string> heard = LinesStartingWith(run.log, "PROBE SelectionChanged");
  ASSERT_FALSE(heard.empty());
  EXPECT_THAT(heard.back(), MatchesRegex("PROBE SelectionChanged Items item=3 id=[0-9]+ Item3"));
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  for (int row = 0; row < kShownRows; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(AnyPixelOf(picture, OnScreen(RowBox(row), {}), kChecked), row == 3);
    EXPECT_EQ(AnyPixelOf(picture, OnScreen(RowBox(row), {}), kWhite), row != 3);
  }
}

// ---------------------------------------------------------------------------------------------------
// The slider.

TEST_F(GUIDesktopChoosing, ASliderKnobDraggedPastEitherEndStopsThereWithTheValueExactlyZeroOrOne) {
  ASSERT_TRUE(Start());
  MoveTo(340, 58);
  Await("MSG MouseInMsg SliderButton");
  Press();
  const std::size_t pressed = mark;
  Await("PROBE StartMoveMsg Slider");
  Await("CAPTURE WindowManager in frame");
  // Along the track, and off it sideways: the knob follows along the track only.
  MoveTo(440, 70);
  Await("VALUE Slider/SliderButton p3Position=100 0 0 in frame");
  MoveTo(900, 58);
  Await(std::string(kKnobAtEnd) + " in frame");
  Await("VALUE Slider SliderData.fValue=1 in frame");
  MoveTo(100, 40);
  Await(std::string(kKnobAtStart) + " in frame");
  Await("VALUE Slider SliderData.fValue=0 in frame");
  Release();
  Await("PROBE EndMoveMsg Slider");
  Await("CAPTURE none in frame");
  // The panel heard each step with the value it then read, and the slider threw its events.
  EXPECT_THAT(Since(pressed, {"PROBE StartMoveMsg", "PROBE SliderMove", "PROBE EndMoveMsg"}),
              ElementsAre("PROBE StartMoveMsg Slider", MatchesRegex("PROBE SliderMove Slider value=0\\.54347[0-9]*"),
                          "PROBE SliderMove Slider value=1", "PROBE SliderMove Slider value=0", "PROBE EndMoveMsg Slider"));
  EXPECT_THAT(Since(pressed, {"EVENT geSliderMove"}), ElementsAre("EVENT geSliderMove Slider", "EVENT geSliderMove Slider",
                                                                  "EVENT geSliderMove Slider"));
  // Released, the knob no longer follows the mouse.
  MoveTo(440, 58);
  Await("MSG MouseMoveMsg Slider 440 58 ");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"VALUE Slider/SliderButton"}),
              ElementsAre(kKnobAtStart, "VALUE Slider/SliderButton p3Position=100 0 0", kKnobAtEnd, kKnobAtStart));
}

// The knob dragged past the right end, then from there past the left one; the pointer rests away
// from the slider when the frame is saved.
TEST_F(GUIChoosing, TheSliderShowsItsKnobAtTheEndItWasDraggedPast) {
  struct Case {
    const char* what;
    std::string script;
    int frame;
    BaseRect knob;
    const char* value;
  };
  const std::string pastTheEnd = "5 move 340 58\n8 button down left\n10 move 900 60\n12 button up left\n";
  const Case cases[] = {
      {"PastTheEnd", pastTheEnd, 14, kKnobEnd, "VALUE Slider SliderData.fValue=1"},
      {"BackPastTheStart", pastTheEnd + "14 move 524 58\n16 button down left\n18 move 100 50\n20 button up left\n22 move 900 300\n",
       24, kKnobStart, "VALUE Slider SliderData.fValue=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LauncherRun run = Run(c.script, c.frame, std::string("GUIChoosingSlider") + c.what + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(Lines(run.log, {"VALUE Slider SliderData"}).back(), c.value);
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    const int y = MidY(kSlider);
    // The knob's corners in its face; the track beside it and at the other end, the panel above
    // and below it.
    const int beside = c.knob.left == kSlider.left ? c.knob.right : c.knob.left - 1;
    const int across = c.knob.left == kSlider.left ? kSlider.right - 1 : kSlider.left;
    const int middle = MidX(c.knob);
    ExpectPixels(picture, {{c.knob.left, c.knob.top, kKnob}, {c.knob.right - 1, c.knob.top, kKnob},
                           {c.knob.left, c.knob.bottom - 1, kKnob}, {c.knob.right - 1, c.knob.bottom - 1, kKnob},
                           {beside, y, kTrack}, {across, y, kTrack}, {middle, kSlider.top - 1, kPanel},
                           {middle, kSlider.bottom, kPanel}});
  }
}

// ---------------------------------------------------------------------------------------------------
// The option text.

TEST_F(GUIDesktopChoosing, AnOptionTextsButtonsStepThroughItsTextsAndStopAtEitherEnd) {
  ASSERT_TRUE(Start());
  Await("PROBE options Options filled with 3 texts");
  Await("VALUE Options/ItemText sText=Red in frame");
  const struct {
    const BaseRect& button;
    const char* name;
    const char* shown;
  } clicks[] = {{kNext, "NextButton", "Green"}, {kNext, "NextButton", "Blue"}, {kNext, "NextButton", "Blue"},
                {kPrevious, "PreviousButton", "Green"}, {kPrevious, "PreviousButton", "Red"},
                {kPrevious, "PreviousButton", "Red"}};
  const std::size_t first = tree.Log().size();
  std::string shown = "Red";
  const char* over = "";
  for (const auto& click : clicks) {
    SCOPED_TRACE(std::string(click.name) + " to " + click.shown);
    if (over != click.name) {
      over = click.name;
      MoveTo(MidX(click.button), MidY(click.button));
      Await(std::string("MSG MouseInMsg ") + click.name);
    }
    Click();
    Await(std::string("EVENT geReleasedButton ") + click.name);
    // Every click tells of a selection, also one that stays at an end.
    Await("EVENT geSelectionChanged Options");
    if (shown != click.shown) Await(std::string("VALUE Options/ItemText sText=") + click.shown + " in frame");
    shown = click.shown;
  }
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"VALUE Options/ItemText", "VALUE Options OptionTextData"}, first),
              ElementsAre("VALUE Options/ItemText sText=Green", "VALUE Options OptionTextData.iSelectedItem=1",
                          "VALUE Options/ItemText sText=Blue", "VALUE Options OptionTextData.iSelectedItem=2",
                          "VALUE Options/ItemText sText=Green", "VALUE Options OptionTextData.iSelectedItem=1",
                          "VALUE Options/ItemText sText=Red", "VALUE Options OptionTextData.iSelectedItem=0"));
}

// Each entry in the option text's text child: white glyphs centred in its box, the wider the longer
// the entry.
TEST_F(GUIChoosing, TheOptionTextShowsTheChosenEntryInItsTextChild) {
  const std::string next = "5 move " + std::to_string(MidX(kNext)) + " " + std::to_string(MidY(kNext)) + "\n";
  const struct {
    const char* entry;
    std::string script;
  } cases[] = {{"Red", ""}, {"Green", next + "8 button down left\n10 button up left\n"},
               {"Blue", next + "8 button down left\n10 button up left\n12 button down left\n14 button up left\n"}};
  std::map<std::string, int> widths;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const LauncherRun run = Run(c.script + "16 move 900 700\n", 18, std::string("GUIChoosingOption") + c.entry + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(Lines(run.log, {"VALUE Options/ItemText"}).back(), std::string("VALUE Options/ItemText sText=") + c.entry);
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    const auto [left, right] = ColumnsOf(picture, OnScreen(kItemText, {}), kWhite);
    ASSERT_GE(left, 0) << "no text";
    // Centred, well away from both buttons.
    EXPECT_GT(left, kItemText.left + 20);
    EXPECT_LT(right, kItemText.right - 20);
    widths[c.entry] = right - left;
  }
  EXPECT_LT(widths["Red"], widths["Blue"]);
  EXPECT_LT(widths["Blue"], widths["Green"]);
}

// ---------------------------------------------------------------------------------------------------
// The alert.

TEST_F(GUIDesktopChoosing, AModalAlertHoldsTheMouseUntilItsOKButtonClosesIt) {
  ASSERT_TRUE(Start());
  Await("VALUE Alert LocalState.bVisible=false in frame");
  MoveInto(kShowAlert);
  Await("MSG MouseInMsg ShowAlert");
  Click();
  Await("PROBE opened Alert modally");
  Await("VALUE Alert LocalState.bVisible=true in frame");
  Await("CAPTURE WindowManager in frame");

  // A click on a button outside the alert: the window manager sees it, no widget of the panel does.
  MoveInto(kOutside);
  const std::size_t outside = mark;
  Press();
  Release();
  Await("WM geLBtnUpEv");
  EXPECT_THAT(Since(outside, {"MSG", "PROBE", "EVENT", "STATE"}), Not(Contains(HasSubstr("Outside"))));

  // Its OK button closes it: the modal run ends before the alert tells of the button.
  MoveInto(kButtonOK);
  Await("MSG MouseInMsg ButtonOK");
  Press();
  const std::size_t pressed = mark;
  Release();
  Await("EVENT geOKButton Alert");
  Await("VALUE Alert LocalState.bVisible=false in frame");
  Await("CAPTURE none in frame");
  EXPECT_THAT(Since(pressed, {"EVENT geEndModal", "EVENT geOKButton", "EVENT geCancelButton"}),
              ElementsAre("EVENT geEndModal Alert", "EVENT geOKButton Alert"));
  EXPECT_THAT(Since(pressed, {"VALUE Alert LocalState"}),
              ElementsAre("VALUE Alert LocalState.bVisible=false", "VALUE Alert LocalState.bDisabled=true"));

  // The mouse is free: the button outside takes clicks again.
  MoveInto(kOutside);
  Await("MSG MouseInMsg Outside");
  Click();
  Await("PROBE ButtonUp Outside");
  End();
}

// Before it is opened the alert is hidden; opened, it shows "WARNING!!!" until its owner writes its
// text, and the image its owner names; an image that does not load is refused and the alert keeps
// its own.
TEST_F(GUIChoosing, TheAlertShowsItsTextAndItsImage) {
  struct Case {
    const char* what;
    std::string script;
    const char* writes;
    const char* text;
    Rgb image;
  };
  const std::string open = "5 move 100 645\n8 button down left\n10 button up left\n12 move 900 700\n";
  const Case cases[] = {
      {"Hidden", "", "", nullptr, kPanel},
      {"Warning", open, "", "WARNING!!!", kWarningFace},
      {"Written", open, "AlertWindowData.sAlertText=Saved,AlertWindowData.sAlertImage=Dat/GUI/Textures/ButtonOver.tga",
       "Saved", kOver},
      {"MissingImage", open, "AlertWindowData.sAlertImage=Dat/GUI/Textures/NoSuchImage.tga", "WARNING!!!", kWarningFace},
  };
  std::map<std::string, int> widths;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> environment = ChoosingStart();
    environment["STANDIN_PROBE_OPEN_WRITES"] = c.writes;
    const LauncherRun run = Run(c.script, 16, std::string("GUIChoosingAlert") + c.what + ".png", environment);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    if (c.text == nullptr) {
      EXPECT_THAT(PixelsOtherThan(picture, OnScreen(kAlert, {}), kPanel), IsEmpty());
      continue;
    }
    EXPECT_EQ(Lines(run.log, {"VALUE Alert/AlertText"}).back(), std::string("VALUE Alert/AlertText sText=") + c.text);
    ExpectAreas(picture, {{"the image", kAlertImage, c.image, kAlertGround}}, {});
    const auto [left, right] = ColumnsOf(picture, OnScreen(kAlertText, {}), kWhite);
    ASSERT_GE(left, 0) << "no text";
    widths[c.what] = right - left;
  }
  EXPECT_LT(widths["Written"], widths["Warning"]);
  EXPECT_EQ(widths["MissingImage"], widths["Warning"]);
}

TEST_F(GUIChoosing, AnAlertImageThatDoesNotLoadIsRefusedNamingTheFile) {
  std::map<std::string, std::string> environment = ChoosingStart();
  environment["STANDIN_PROBE_OPEN_WRITES"] = "AlertWindowData.sAlertImage=Dat/GUI/Textures/NoSuchImage.tga";
  const LauncherRun run = Run("5 move 100 645\n8 button down left\n10 button up left\n", 14, "GUIChoosingAlertRefused.png",
                              environment);
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const std::vector<std::string> failed = LinesStartingWith(run.log, "PROBE write AlertWindowData.sAlertImage failed: ");
  ASSERT_EQ(failed.size(), 1u) << ::testing::PrintToString(run.log);
  EXPECT_THAT(failed[0], HasSubstr("NoSuchImage.tga"));
  EXPECT_THAT(Lines(run.log, {"VALUE Alert AlertWindowData.sAlertImage"}),
              ElementsAre("VALUE Alert AlertWindowData.sAlertImage=Dat/GUI/Textures/ButtonDownOver.tga"));
  EXPECT_THAT(LinesStartingWith(run.log, "PROBE opened Alert modally"), Not(IsEmpty()));
}

// ---------------------------------------------------------------------------------------------------
// The panel.

// Every widget file loads and finds its parts: nothing logs an error (a composite widget's warning of
// a missing part is one).
TEST_F(GUIChoosing, ThePanelLoadsWithoutAnErrorAndItsProbeFillsItsWidgets) {
  const LauncherRun run = Run("", 3, "GUIChoosingPanel.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(LinesStartingWith(run.log, "log error "), IsEmpty());
  EXPECT_THAT(Lines(run.log, {"PROBE options"}), ElementsAre("PROBE options Options filled with 3 texts"));
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  ExpectPixels(picture, {{32, 30, kPanel}, {991, 737, kPanel}, {31, 300, kFrameColour}, {992, 300, kFrameColour}});
  EXPECT_THAT(Lines(run.log, {"PROBE list"}), ElementsAre("PROBE list Items filled with 8 items"));
}
