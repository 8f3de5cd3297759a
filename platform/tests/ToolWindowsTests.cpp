/*
 * Checks a CToolWindow through its data model, with no display behind it: the tests place
 * controls, type, press keys, scroll and resize by calling the window's own methods, then read the
 * outcome back from its getters. What the window passes on is caught by a recording owner, whose
 * answers also steer it, since a swallowed key goes no further and a refused close leaves the
 * window alive. The fixture builds a fresh owner and window for each test and adds the controls in
 * a fixed order, on which the expected ids depend.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/ToolWindows.h"

using namespace Varnoth::Platform;

namespace {

// Writes down what the window tells it; swallows the keys it is told to.
class RecordingOwner : public IToolWindowOwner {
public:
  bool OnToolKey(ToolControlId control, ToolKey key) override {
    // The key is noted before the swallow list is searched, so `keys` holds the swallowed keys as
    // well as those handed back to the view.
    keys.push_back({control, key});
    for (ToolKey swallowed : swallow) {
      if (swallowed == key) return true;
    }
    return false;
  }
  void OnToolButton(ToolControlId button) override { buttons.push_back(button); }
  void OnToolTabChanged(ToolControlId tabs, int index) override { tabChanges.push_back({tabs, index}); }
  bool OnToolClose() override {
    ++closeRequests;
    return allowClose;
  }
  void OnToolResize(int width, int height) override { resizes.push_back({width, height}); }

  struct Key {
    ToolControlId control;
    ToolKey key;
    bool operator==(const Key&) const = default;
  };
  std::vector<ToolKey> swallow;
  std::vector<Key> keys;
  std::vector<ToolControlId> buttons;
  std::vector<std::pair<ToolControlId, int>> tabChanges;
  std::vector<std::pair<int, int>> resizes;
  int closeRequests = 0;
  // Refusing is the starting answer, so a test that wants the window destroyed by a close request
  // must set this first.
  bool allowClose = false;
};

// A window laid out as the console's: tabs, a log, a one-line input that reports keys, an editor, a button.
class ToolWindowTest : public ::testing::Test {
protected:
  ToolWindowTest() {
    tabs = window.AddTabStrip({"Console", "SmallTalk"});
    ToolTextViewStyle logStyle{true, true, true, false, {240, 240, 255}};
    log = window.AddTextView(logStyle);
    // The fourth flag is set for this view alone, and it is the one whose keys reach the owner;
    // the second is set only for the log, which takes no typing.
    ToolTextViewStyle inputStyle{false, false, false, true, {240, 240, 255}};
    input = window.AddTextView(inputStyle);
    ToolTextViewStyle editorStyle{true, false, true, false, {240, 240, 255}};
    editor = window.AddTextView(editorStyle);
    compile = window.AddButton("Compile");
  }

  RecordingOwner owner;
  // Declared after `owner`, so the owner is built before the window that holds its address and is
  // destroyed after it.
  CToolWindow window{"Varnoth Control Center", {524, 0, 500, 300}, &owner};
  ToolControlId tabs, log, input, editor, compile;
};

}  // namespace

TEST_F(ToolWindowTest, WithoutADisplayTheModelAloneAnswers) {
  EXPECT_FALSE(window.IsVisible());
  window.Show();
  EXPECT_TRUE(window.IsVisible());
  EXPECT_FALSE(window.HasPeer());
  EXPECT_EQ(CToolWindow::GetWorkArea(), (ToolRect{0, 0, 1024, 768}));
  PumpToolWindows();
  window.Hide();
  EXPECT_FALSE(window.IsVisible());
}

TEST_F(ToolWindowTest, ControlsKeepTheirPlacesVisibilityAndIds) {
  // Ids count up from 1 in the order of the Add calls in the fixture, so adding a control in
  // between shifts those after it.
  EXPECT_EQ(std::vector<ToolControlId>({tabs, log, input, editor, compile}),
            std::vector<ToolControlId>({1, 2, 3, 4, 5}));
  window.Place(input, {4, 276, 492, 20});
  EXPECT_EQ(window.GetPlace(input), (ToolRect{4, 276, 492, 20}));
  EXPECT_TRUE(window.IsVisible(editor));
  window.SetVisible(editor, false);
  EXPECT_FALSE(window.IsVisible(editor));
  EXPECT_EQ(window.GetSelectedTab(tabs), 0);
}

TEST_F(ToolWindowTest, ALogTakesColouredRunsAndTheIndentationFragment) {
  window.AppendRichText(log, "{\\rtf{\\colortbl ;\\red200\\green200\\blue200;}{\\cf1\\u9474?  }}", {0, 0, 0}, true);
  window.AppendRun(log, {"[Kernel] ", {255, 0, 0}, true});
  window.AppendRun(log, {"Unknown command: x\n", {255, 0, 0}, true});
  // The two appended runs share colour and weight and are joined into one, while the fragment
  // differs in colour and stays a run of its own.
  EXPECT_EQ(window.GetRuns(log), (std::vector<ToolTextRun>{{"?  ", {200, 200, 200}, true},
                                                          {"[Kernel] Unknown command: x\n", {255, 0, 0}, true}}));
  EXPECT_EQ(window.GetText(log), "?  [Kernel] Unknown command: x\n");
  // One newline makes two lines, because the empty rest after the last newline counts.
  EXPECT_EQ(window.GetLineCount(log), 2);
}

TEST_F(ToolWindowTest, KeysOfAReportingViewReachTheOwnerFirstAndMaySwallow) {
  window.TypeText(input, "Kernel.sVer");
  owner.swallow = {ToolKey::Tab};
  window.PressKey(input, ToolKey::Tab);
  window.PressKey(input, ToolKey::Return);
  using Key = RecordingOwner::Key;
  EXPECT_EQ(owner.keys, (std::vector<Key>{{input, ToolKey::Tab}, {input, ToolKey::Return}}));
  // The swallowed Tab adds no character, and the Return that was not swallowed leaves the text of
  // this view unchanged too.
  EXPECT_EQ(window.GetText(input), "Kernel.sVer");

  // Views that do not report keys handle them alone.
  window.PressKey(editor, ToolKey::Tab);
  EXPECT_EQ(owner.keys.size(), 2u);
  EXPECT_EQ(window.GetText(editor), "\t");
  owner.swallow = {};
}

TEST_F(ToolWindowTest, AnOwnerThatSwallowsAKeyMayHandleItThroughTheModel) {
  // As the console's history does: Up shows an earlier line, the input never moves its caret itself.
  struct HistoryOwner : RecordingOwner {
    bool OnToolKey(ToolControlId control, ToolKey key) override {
      if (key != ToolKey::Up) return false;
      // The owner changes the window's text from inside the PressKey call that is still running,
      // so the window has to bear being called back there.
      self->SetText(control, "earlier line");
      return true;
    }
    CToolWindow* self = nullptr;
  } history;
  CToolWindow console("Console", {0, 0, 500, 300}, &history);
  // The window needs its owner at construction, so the way back can only be filled in afterwards,
  // before the first key.
  history.self = &console;
  ToolControlId line = console.AddTextView({false, false, false, true, {}});
  console.PressKey(line, ToolKey::Up);
  EXPECT_EQ(console.GetText(line), "earlier line");
  EXPECT_EQ(console.GetCaret(line), 12u);
}

TEST_F(ToolWindowTest, TypingAndSelectionGoThroughTheView) {
  window.SetText(editor, "Tessamor current.\nnext");
  // SetText leaves the caret at the end: 17 characters, the newline and 4 more make 22.
  EXPECT_EQ(window.GetCaret(editor), 22u);
  // The end is exclusive: 0 to 17 takes the full stop at index 16 but not the newline at 17, which
  // therefore survives the typing that replaces the selection.
  window.Select(editor, 0, 17);
  EXPECT_EQ(window.GetSelectedText(editor), "Tessamor current.");
  window.TypeText(editor, "x := 3.");
  EXPECT_EQ(window.GetText(editor), "x := 3.\nnext");
  window.SetCaret(editor, 2);
  EXPECT_EQ(window.GetSelectedText(editor), "");
  window.TypeText(log, "no typing in a read-only log");
  EXPECT_EQ(window.GetText(log), "");
}

TEST_F(ToolWindowTest, ScrollingFollowsThePlaceOfTheView) {
  window.Place(log, {4, 24, 492, 248});
  window.SetTextFont(log, "Lucida Console", 8);
  // The count follows from the height and the font, so both are set before it is asked for.
  int shown = window.GetVisibleLineCount(log);
  ASSERT_GT(shown, 5);
  for (int i = 0; i < 3 * shown; ++i) window.AppendRun(log, {"line\n", {}, false});
  EXPECT_EQ(window.GetLineCount(log), 3 * shown + 1);
  EXPECT_EQ(window.GetFirstVisibleLine(log), 0);
  window.ScrollToEnd(log);
  EXPECT_TRUE(window.IsScrolledToEnd(log));
  // There are 3 * shown + 1 lines, counting the empty last one, and the last `shown` of them fill
  // the view. With 20 shown that is 61 lines, the first visible being 41.
  EXPECT_EQ(window.GetFirstVisibleLine(log), 2 * shown + 1);
  window.ScrollToLine(log, 3);
  EXPECT_FALSE(window.IsScrolledToEnd(log));
  window.Place(log, {4, 24, 492, 2480});  // now everything fits
  EXPECT_EQ(window.GetFirstVisibleLine(log), 0);
  EXPECT_TRUE(window.IsScrolledToEnd(log));
}

TEST_F(ToolWindowTest, SelectingATabTellsTheOwnerOfChangesOnly) {
  window.SelectTab(tabs, 1);
  window.SelectTab(tabs, 1);
  window.SelectTab(tabs, 0);
  EXPECT_EQ(owner.tabChanges, (std::vector<std::pair<ToolControlId, int>>{{tabs, 1}, {tabs, 0}}));
  // With two tabs only 0 and 1 are valid. A refused index leaves the selection as it was, which
  // the last check confirms.
  EXPECT_THROW(window.SelectTab(tabs, 2), std::out_of_range);
  EXPECT_THROW(window.SelectTab(tabs, -1), std::out_of_range);
  EXPECT_EQ(window.GetSelectedTab(tabs), 0);
}

TEST_F(ToolWindowTest, ButtonsTellTheOwner) {
  window.ClickButton(compile);
  EXPECT_EQ(owner.buttons, std::vector<ToolControlId>{compile});
}

TEST_F(ToolWindowTest, ResizingKeepsThePositionAndTellsTheOwnerOfANewSize) {
  window.Resize(800, 300);
  window.Resize(800, 300);
  EXPECT_EQ(window.GetFrame(), (ToolRect{524, 0, 800, 300}));
  EXPECT_EQ(window.GetClientWidth(), 800);
  EXPECT_EQ(window.GetClientHeight(), 300);
  // The second Resize asks for the size the window already has, so only one notice is expected.
  EXPECT_EQ(owner.resizes, (std::vector<std::pair<int, int>>{{800, 300}}));
}

TEST_F(ToolWindowTest, TheOwnerDecidesWhetherTheCloseBoxDestroysTheWindow) {
  window.Show();
  window.RequestClose();
  EXPECT_FALSE(window.IsDestroyed());
  EXPECT_TRUE(window.IsVisible());
  owner.allowClose = true;
  window.RequestClose();
  EXPECT_TRUE(window.IsDestroyed());
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(owner.closeRequests, 2);
}

TEST_F(ToolWindowTest, ADestroyedWindowStaysReadableButNothingReachesTheOwner) {
  window.AppendRun(log, {"kept\n", {}, false});
  window.Destroy();
  window.Show();
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(window.GetText(log), "kept\n");
  window.AppendRun(log, {"after\n", {}, false});  // the console logs on without its window
  EXPECT_EQ(window.GetText(log), "kept\nafter\n");

  // Each of these calls would reach the owner or change the text of a living window. Typing is
  // dropped as well, unlike AppendRun above, which still writes to the model.
  window.PressKey(input, ToolKey::Return);
  window.ClickButton(compile);
  window.SelectTab(tabs, 1);
  window.RequestClose();
  window.Resize(10, 10);
  window.TypeText(input, "x");
  EXPECT_TRUE(owner.keys.empty());
  EXPECT_TRUE(owner.buttons.empty());
  EXPECT_TRUE(owner.tabChanges.empty());
  EXPECT_EQ(owner.closeRequests, 0);
  EXPECT_TRUE(owner.resizes.empty());
  EXPECT_EQ(window.GetText(input), "");
}

TEST_F(ToolWindowTest, MissingFacesFallBackAndTheFaceReallyUsedIsAnswered) {
  struct Case {
    const char* face;
    const char* used;
  };
  const Case cases[] = {
      {"Tahoma", "DejaVu Sans"},
      {"Lucida Console", "DejaVu Sans Mono"},
      {"DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"DejaVu Serif", "DejaVu Serif"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window.SetFont(compile, c.face, 13, 400), c.used) << c.face;
    EXPECT_EQ(window.SetTextFont(editor, c.face, 8), c.used) << c.face;
  }
}

TEST_F(ToolWindowTest, ControlsAreCheckedForTheirKind) {
  EXPECT_THROW(window.GetText(compile), std::invalid_argument);
  EXPECT_THROW(window.SelectTab(log, 0), std::invalid_argument);
  EXPECT_THROW(window.ClickButton(input), std::invalid_argument);
  // Ids start at 1 and only five were given out, so 99 and 0 name no control; that is reported
  // like a control of the wrong kind, not as out_of_range.
  EXPECT_THROW(window.Place(99, {}), std::invalid_argument);
  EXPECT_THROW(window.GetPlace(0), std::invalid_argument);
}
