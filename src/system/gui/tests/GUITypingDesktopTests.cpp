// Typing into edit boxes in the real program: the stand-in root loads the typing test panel of the
// tests' data folder (TypingPanel.Grob.qxx, whose header lists each box's place) under the shipped
// window manager; the panel's probe logs what its boxes tell it and the VALUE lines of their text,
// caret and selection (TypingProbe.h). On a desktop (a virtual X server) real pointer presses and
// real X keys through XTest reach the focused box through the message pump, the window layer's key
// and character messages, the GUI event manager and the window manager's routing; each step waits
// on what the program logged. Without a display, the input script types at known frames and a
// later frame's screenshot shows what the boxes drew.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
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

const char kTypingPanel[] = "Dat/Test/TypingPanel.Grob.qxx";
const char kReady[] = "PROBE ready TypingPanel with ";

// The boxes' looks, as the shipped files describe them: white text and caret on the field; a
// selection's translucent light blue (0.3 0.6 1 at half alpha) over the field.
const Rgb kField = {24, 32, 48}, kWhite = {255, 255, 255}, kPanel = {51, 51, 51};

// Places in base units, which are the window's pixels at 1024 x 768.
const BaseRect kBox = {132, 130, 332, 154}, kOther = {132, 190, 332, 214}, kPassword = {132, 250, 332, 274};
// A box's text starts 4 right of and 3 below its corner; its caret is 2 x 16.
const int kTextLeft = 4, kTextTop = 3, kTextHeight = 18, kCaretWidth = 2, kCaretHeight = 16;
// The panel's corner, from which the boxes' sub-grobs' logged places count with the box's own.
const int kPanelX = 32, kPanelY = 30;
const int kBoxInPanelX = 100, kBoxInPanelY = 100;

BaseRect TextArea(const BaseRect& box) {
  return {box.left + kTextLeft, box.top + kTextTop, box.right - kTextLeft, box.top + kTextTop + kTextHeight};
}

// What the probe logs as VALUE lines when it changes.
std::string WatchedValues() {
  return "Box:EditBoxData.sText,Box/Cursor:p3Position,Box/Cursor:LocalState.bVisible,"
         "Box/SelectionBox01:LocalState.bVisible,Box/SelectionBox01:p3Position,Box/SelectionBox01:fWidth,"
         "Box/SelectionBox01:fHeight,Other:EditBoxData.sText,Other/Cursor:LocalState.bVisible,"
         "Password:EditBoxData.sText,Password/Text:sText";
}

std::map<std::string, std::string> TypingStart() {
  std::map<std::string, std::string> environment = PanelsStart("", kTypingPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"},
                      {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"},
                      {"STANDIN_PROBE_VALUES", WatchedValues()}});
  return environment;
}

void AddTypingPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
}

// The last VALUE line of `path`'s `property`, its value only; "" when none was logged.
std::string LastValue(const std::vector<std::string>& log, const std::string& path, const std::string& property) {
  const std::string prefix = "VALUE " + path + " " + property + "=";
  const std::vector<std::string> lines = Lines(log, {prefix});
  return lines.empty() ? "" : lines.back().substr(prefix.size());
}

// The value `path`'s `property` had in frame `frame`: its last VALUE line logged up to that frame.
std::string ValueIn(const std::vector<std::string>& log, const std::string& path, const std::string& property, long frame) {
  const std::string prefix = "VALUE " + path + " " + property + "=";
  std::string value;
  for (const std::string& line : log) {
    if (line.starts_with(prefix) && FrameOf(line) <= frame) value = WithoutFrame(line).substr(prefix.size());
  }
  return value;
}

// The x and y of a logged "p3Position" value ("x y z").
std::pair<float, float> XY(const std::string& value) {
  float x = 0, y = 0, z = 0;
  std::sscanf(value.c_str(), "%f %f %f", &x, &y, &z);
  return {x, y};
}

// The frames in which a logged flag took a new value, and the values it took.
struct Turn {
  long frame;
  std::string value;
};
std::vector<Turn> Turns(const std::vector<std::string>& log, const std::string& prefix, std::size_t from = 0) {
  std::vector<Turn> turns;
  for (std::size_t i = from; i < log.size(); ++i) {
    if (log[i].starts_with(prefix)) turns.push_back({FrameOf(log[i]), WithoutFrame(log[i]).substr(prefix.size())});
  }
  return turns;
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

class GUITyping : public ::testing::Test {
protected:
  GUITyping() : tree({"StandInRoot"}) { AddTypingPanel(tree); }

  // Runs `script` until a little after the screenshot of frame `frame`, kept as an artefact named
  // `artefact`.
  LauncherRun Run(const std::string& script, int frame, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::map<std::string, std::string> environment = TypingStart();
    environment.insert({"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 30)});
    return RunScript(tree, script, frame, shot, environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// A click on the box's left edge gives it the focus with the caret at the beginning.
const std::string kFocusBox = "5 move 134 142\n6 button down left\n7 button up left\n";

// Keys as the input script presses them: down and up, one line each, from drain `at` on.
std::string Taps(int& at, std::initializer_list<const char*> keys, const char* held = nullptr) {
  std::string lines;
  if (held != nullptr) lines += std::to_string(at++) + " key down " + held + "\n";
  for (const char* key : keys) {
    lines += std::to_string(at++) + " key down " + key + "\n";
    lines += std::to_string(at++) + " key up " + key + "\n";
  }
  if (held != nullptr) lines += std::to_string(at++) + " key up " + held + "\n";
  return lines;
}

// The caret turns about every 25 frames from about frame 26 on.
constexpr int kPressAt = 36;

// After the edits a press right of the line puts the caret at the end of the text and shows it:
// it stands just right of the last glyph, where the font puts the end of the text.
TEST_F(GUITyping, EditedTextShowsWithTheCaretAfterItsLastCharacter) {
  struct Case {
    const char* what;
    std::string text;
    std::function<std::string(int&)> keys;
  };
  const Case cases[] = {
      {"Typed", "abc", [](int& at) { return std::to_string(at++) + " text abc\n"; }},
      // Shift+Left twice, Ctrl+C, End, Ctrl+V: the last two doubled.
      {"CopiedAndPasted", "abcbc",
       [](int& at) {
         return std::to_string(at++) + " text abc\n" + Taps(at, {"Left", "Left"}, "Left_Shift") + Taps(at, {"C"}, "Left_Ctrl") +
                Taps(at, {"End"}) + Taps(at, {"V"}, "Left_Ctrl");
       }},
      // Backspace at the end, Delete at the beginning.
      {"Erased", "bcb",
       [](int& at) {
         return std::to_string(at++) + " text abcbc\n" + Taps(at, {"Backspace", "Home", "Delete"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int at = 9;
    std::string script = kFocusBox + c.keys(at);
    // The press comes a few frames after one of the caret's turns, so that the next is far.
    ASSERT_LE(at, kPressAt);
    at = kPressAt;
    script += std::to_string(at) + " move 300 142\n" + std::to_string(at + 1) + " button down left\n" +
              std::to_string(at + 2) + " button up left\n" + std::to_string(at + 3) + " move 900 700\n";
    // A frame after the pointer left, before the caret's next turn.
    const int frame = at + 5;
    const LauncherRun run = Run(script, frame, std::string("GUITypingCaret") + c.what + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(ValueIn(run.log, "Box", "EditBoxData.sText", frame), c.text);
    ASSERT_EQ(ValueIn(run.log, "Box/Cursor", "LocalState.bVisible", frame), "true");
    const auto [cursorX, cursorY] = XY(ValueIn(run.log, "Box/Cursor", "p3Position", frame));
    const int caretLeft = kPanelX + kBoxInPanelX + static_cast<int>(cursorX);
    const int caretTop = kPanelY + kBoxInPanelY + static_cast<int>(cursorY);
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    // The glyphs, their smoothed edges with them, end just left of the caret: the font's advance
    // of the last character leaves a pixel or two beside it.
    const BaseRect text = TextArea(kBox);
    const auto [first, last] = ColumnsOf(picture, OnScreen({text.left, text.top, caretLeft, text.bottom}, {}), kWhite, 160);
    ASSERT_GE(first, 0);
    EXPECT_LT(last, caretLeft);
    EXPECT_GE(last, caretLeft - 4);
    EXPECT_FALSE(AnyPixelOf(picture, OnScreen({caretLeft + kCaretWidth, text.top, text.right, text.bottom}, {}), kWhite, 160));
    // The caret's corners, and the field above, below and right of it (its left may touch the
    // last glyph's smoothed edge).
    const int right = caretLeft + kCaretWidth - 1, bottom = caretTop + kCaretHeight - 1, middle = caretTop + kCaretHeight / 2;
    ExpectPixels(picture, {{caretLeft, caretTop, kWhite}, {right, caretTop, kWhite}, {caretLeft, bottom, kWhite},
                           {right, bottom, kWhite}, {caretLeft, caretTop - 1, kField}, {caretLeft, bottom + 1, kField},
                           {right + 1, middle, kField}});
  }
}

// Shift+Left twice selects the last two characters: the highlight covers them, from where the
// font puts the place after the first character to the end of the text.
TEST_F(GUITyping, ShiftAndLeftTwiceShowASelectionBoxOverTheLastTwoCharacters) {
  const std::string keys = "9 text abc\n10 key down Left_Shift\n11 key down Left\n12 key up Left\n13 key down Left\n"
                           "14 key up Left\n15 key up Left_Shift\n16 move 900 700\n";
  const LauncherRun run = Run(kFocusBox + keys, 20, "GUITypingSelection.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  ASSERT_EQ(LastValue(run.log, "Box/SelectionBox01", "LocalState.bVisible"), "true");
  const auto [boxX, boxY] = XY(LastValue(run.log, "Box/SelectionBox01", "p3Position"));
  const int width = std::stoi(LastValue(run.log, "Box/SelectionBox01", "fWidth"));
  const int height = std::stoi(LastValue(run.log, "Box/SelectionBox01", "fHeight"));
  const int left = kPanelX + kBoxInPanelX + static_cast<int>(boxX);
  const int top = kPanelY + kBoxInPanelY + static_cast<int>(boxY);
  ASSERT_GT(width, 0);
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  // The text's glyphs: "a" left of the highlight, "bc" under it, none right of it.
  const auto [first, last] = ColumnsOf(picture, OnScreen(TextArea(kBox), {}), kWhite, 60);
  ASSERT_GE(first, 0);
  EXPECT_LT(first, left);
  EXPECT_LT(last, left + width);
  EXPECT_GE(last, left + width - 3);
  // The highlight's bottom row lies under no glyph of "bc", and right of the caret at its left
  // edge: there it is the blend alone.
  const Rgb blend = picture.At(left + width / 2, top + height - 1);
  EXPECT_NEAR(blend[0], (77 + 24) / 2, 3);
  EXPECT_NEAR(blend[1], (153 + 32) / 2, 3);
  EXPECT_NEAR(blend[2], (255 + 48) / 2, 3);
  ExpectPixels(picture, {{left - 1, top + height - 1, kField}, {left + width, top + height - 1, kField}});
  EXPECT_EQ(picture.At(left + width - 1, top + height - 1), blend);
  EXPECT_EQ(picture.At(left + kCaretWidth, top + height - 1), blend);
}

// The password box's file stores "EditBoxData.bPassword" true: its first frame shows as many
// asterisks as its text has characters, drawn as the same asterisks typed into a plain box.
TEST_F(GUITyping, APasswordBoxShowsAsterisksFromItsFirstFrame) {
  const LauncherRun firstFrame = Run("", 1, "GUITypingPasswordFirstFrame.png");
  ASSERT_EQ(firstFrame.exitCode, 0) << firstFrame.errorOutput;
  const std::vector<std::string> shown = Lines(firstFrame.log, {"VALUE Password/Text sText="});
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "VALUE Password/Text sText=***");
  EXPECT_EQ(LastValue(firstFrame.log, "Password", "EditBoxData.sText"), "abc");
  const CScreenshot password(shot);
  ASSERT_EQ(password.Width(), 1024);

  const LauncherRun typed = Run(kFocusBox + "9 text ***\n10 move 900 700\n", 14, "GUITypingAsterisks.png");
  ASSERT_EQ(typed.exitCode, 0) << typed.errorOutput;
  const CScreenshot asterisks(shot);
  ASSERT_EQ(asterisks.Width(), 1024);
  // Pixel by pixel the password's text shows what the typed asterisks show (left of the caret).
  const BaseRect passwordText = TextArea(kPassword), boxText = TextArea(kBox);
  const auto [first, last] = ColumnsOf(password, OnScreen(passwordText, {}), kWhite, 60);
  ASSERT_GE(first, passwordText.left);
  int glyphPixels = 0;
  for (int y = 0; y < kTextHeight; ++y) {
    for (int x = 0; x <= last - passwordText.left; ++x) {
      const Rgb seen = password.At(passwordText.left + x, passwordText.top + y);
      EXPECT_EQ(seen, asterisks.At(boxText.left + x, boxText.top + y)) << x << ", " << y;
      glyphPixels += seen != kField ? 1 : 0;
    }
  }
  EXPECT_GT(glyphPixels, 10);
}

// The focused box's caret turns every 500 ms of the stepped clock: 25 rounds of the message pump of
// 20 ms each. A frame holds a round or more (the processes' clock also counts its readings), so a
// turn may come a frame or two early, but the turns keep to the 25-frame grid of the first one. Once the
// other box has the focus, the first box's caret is hidden at its next tick and stays hidden, while
// the other's blinks.
TEST_F(GUITyping, TheCaretBlinksEvery500MsAndIsHiddenWhenAnotherBoxTakesTheFocus) {
  const int moved = 200;
  const std::string other = std::to_string(moved) + " move 134 202\n" + std::to_string(moved + 1) +
                            " button down left\n" + std::to_string(moved + 2) + " button up left\n";
  const LauncherRun run = Run(kFocusBox + other, moved + 100, "GUITypingBlink.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const std::vector<Turn> turns = Turns(run.log, "VALUE Box/Cursor LocalState.bVisible=");
  std::vector<long> ticks;
  for (const Turn& turn : turns) {
    if (turn.frame > 10 && turn.frame < moved) ticks.push_back(turn.frame);
  }
  ASSERT_GE(ticks.size(), 4u);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_NEAR(ticks[i] - ticks[0], 25 * static_cast<long>(i), 3) << i;
  }
  ASSERT_FALSE(turns.empty());
  EXPECT_EQ(turns.back().value, "false");
  EXPECT_LE(turns.back().frame, moved + 30);
  const std::vector<Turn> otherTurns = Turns(run.log, "VALUE Other/Cursor LocalState.bVisible=");
  ASSERT_GE(otherTurns.size(), 3u);
  EXPECT_GT(otherTurns.back().frame, moved + 30);
}

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopTyping : public CPanelDesktopTest {
protected:
  GUIDesktopTyping() { AddTypingPanel(tree); }

  bool Start() {
    if (!StartPanel(TypingStart(), kReady)) return false;
    MoveTo(1010, 750);
    mark = 0;
    return true;
  }
  void Click() {
    Press();
    Release();
  }
  void ClickInto(const BaseRect& box) {
    MoveTo(box.left + 2, (box.top + box.bottom) / 2);
    Click();
  }
  // A key tapped as a person types it, optionally with a modifier held around it.
  void Tap(const char* key, const char* held = nullptr) {
    Mark();
    if (held != nullptr) x.PressKey(held);
    x.TapKey(key);
    if (held != nullptr) x.ReleaseKey(held);
  }
  // Taps the key and waits for the box's text to become `text`.
  void TapTo(const char* key, const std::string& text, const char* held = nullptr) {
    Tap(key, held);
    Await("VALUE Box EditBoxData.sText=" + text + " in frame");
  }
};

}  // namespace

// Real keys, one after the other, each awaited in the box's text: typing, a selection copied and
// pasted at the end, Backspace and Delete. The panel hears "TextChanged" and "geTextChanged" with
// the text as it stands at each point of the edit.
TEST_F(GUIDesktopTyping, RealKeysEditTheFocusedBoxAndThePanelHearsEachEdit) {
  ASSERT_TRUE(Start());
  ClickInto(kBox);
  Await("MSG SetFocusMsg Box");
  const std::size_t typed = tree.Log().size();
  TapTo("a", "a");
  TapTo("b", "ab");
  TapTo("c", "abc");
  EXPECT_THAT(Since(typed, {"PROBE TextChanged", "EVENT geTextChanged"}),
              ElementsAre("PROBE TextChanged Box text=", "EVENT geTextChanged Box text=", "PROBE TextChanged Box text=a",
                          "EVENT geTextChanged Box text=a", "PROBE TextChanged Box text=a", "EVENT geTextChanged Box text=a",
                          "PROBE TextChanged Box text=ab", "EVENT geTextChanged Box text=ab",
                          "PROBE TextChanged Box text=ab", "EVENT geTextChanged Box text=ab",
                          "PROBE TextChanged Box text=abc", "EVENT geTextChanged Box text=abc"));

  // Shift+Left twice: the highlight over "bc".
  Mark();
  x.PressKey("Shift_L");
  x.TapKey("Left");
  x.TapKey("Left");
  x.ReleaseKey("Shift_L");
  Await("VALUE Box/SelectionBox01 LocalState.bVisible=true in frame");
  // Ctrl+C, End, Ctrl+V: the two doubled; the copy and the paste are heard.
  const std::size_t copied = tree.Log().size();
  Tap("c", "Control_L");
  Await("PROBE TextChanged Box text=abc");
  Tap("End");
  Await("VALUE Box/SelectionBox01 LocalState.bVisible=false in frame");
  TapTo("v", "abcbc", "Control_L");
  EXPECT_THAT(Since(copied, {"PROBE TextChanged"}),
              ElementsAre("PROBE TextChanged Box text=abc", "PROBE TextChanged Box text=abc",
                          "PROBE TextChanged Box text=abcbc"));
  // Backspace is heard twice; Delete at the beginning not at all.
  const std::size_t erased = tree.Log().size();
  TapTo("BackSpace", "abcb");
  Tap("Home");
  TapTo("Delete", "bcb");
  EXPECT_THAT(Since(erased, {"PROBE TextChanged"}),
              ElementsAre("PROBE TextChanged Box text=abcbc", "PROBE TextChanged Box text=abcb"));
  End();
}

// The focused box's caret turns again and again; when the other box takes the focus the first
// one's caret is hidden and stays hidden while the other's blinks. (The period is checked without
// a display, where the clock's steps do not depend on when the desktop's events come.)
TEST_F(GUIDesktopTyping, TheCaretBlinksAndIsHiddenWhenAnotherBoxTakesTheFocus) {
  ASSERT_TRUE(Start());
  ClickInto(kBox);
  Await("MSG SetFocusMsg Box");
  for (int turn = 0; turn < 4; ++turn) {
    Mark();
    Await("VALUE Box/Cursor LocalState.bVisible=" + std::string(turn % 2 == 0 ? "false" : "true") + " in frame");
  }
  ClickInto(kOther);
  Await("MSG SetFocusMsg Other");
  const std::size_t moved = tree.Log().size();
  Await("VALUE Other/Cursor LocalState.bVisible=true in frame");
  // The other box's caret blinks in its turn; the first one's is hidden at its next tick at the
  // latest, and stays so.
  Mark();
  Await("VALUE Other/Cursor LocalState.bVisible=false in frame");
  Mark();
  Await("VALUE Other/Cursor LocalState.bVisible=true in frame");
  EXPECT_EQ(LastValue(tree.Log(), "Box/Cursor", "LocalState.bVisible"), "false");
  for (const Turn& turn : Turns(tree.Log(), "VALUE Box/Cursor LocalState.bVisible=", moved)) EXPECT_EQ(turn.value, "false");
  End();
}
