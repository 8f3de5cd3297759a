/*
 * Exercises the text model behind the tool windows by calling it directly, with no window shown.
 * Each test builds its own model, in a multi-line or single-line style, drives it through edits,
 * typing, keys or scrolling, and compares the resulting text, marks, styled runs or first visible
 * line. Positions are offsets into a text of one byte per character, and ranges leave out their
 * end. Later expectations in a test build on the edits before them, so inserting a step shifts the
 * offsets that follow.
 */
#include <gtest/gtest.h>

#include "ToolTextModel.h"

using namespace Varnoth::Platform;

namespace {

constexpr ToolColor kBlack{0, 0, 0};
constexpr ToolColor kRed{255, 0, 0};
constexpr ToolColor kBlue{0, 0, 255};

ToolTextViewStyle Editor() {
  ToolTextViewStyle style;
  style.multiLine = true;
  return style;
}

// The default style is a single-line view that accepts typing.
ToolTextViewStyle Input() { return ToolTextViewStyle{}; }

// Every line ends in a newline, so the model counts one more, empty line: Lines(30) makes 31.
std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

}  // namespace

// Typing replaces whatever lies between the two marks and puts both after the new text: with "one
// two" and marks 4 and 7, "three" ends at 4 + 5 = 9. Typing an empty string just deletes the
// selection.
TEST(ToolTextModel, TypingReplacesTheSelectionAndLeavesTheCaretAfterTheNewText) {
  struct Case {
    const char* text;
    std::size_t anchor, caret;
    const char* typed;
    const char* expected;
    std::size_t expectedCaret;
  };
  const Case cases[] = {
      {"", 0, 0, "abc", "abc", 3},
      {"held", 4, 4, "!", "held!", 5},
      {"held", 0, 0, ">", ">held", 1},
      {"Kernel.sVer", 11, 11, "sion", "Kernel.sVersion", 15},
      {"one two", 4, 7, "three", "one three", 9},
      {"one two", 7, 4, "three", "one three", 9},  // selected backwards
      {"one two", 0, 7, "", "", 0},
      {"abc", 99, 99, "d", "abcd", 4},  // marks past the end are clamped
  };
  for (const Case& c : cases) {
    CToolTextModel model(Editor());
    model.Replace(c.text);
    // Has to follow Replace, because marks are clamped to the current text: 99 in "abc" becomes 3,
    // and typing "d" moves the caret to 4.
    model.SetSelection(c.anchor, c.caret);
    model.TypeAtCaret(c.typed);
    EXPECT_EQ(model.GetText(), c.expected) << c.text << " + " << c.typed;
    EXPECT_EQ(model.GetCaret(), c.expectedCaret) << c.text << " + " << c.typed;
    EXPECT_EQ(model.GetAnchor(), c.expectedCaret) << c.text << " + " << c.typed;
  }
}

TEST(ToolTextModel, RunsStayMaximalAndTypedTextTakesTheStyleBeforeTheCaret) {
  CToolTextModel model(Editor());
  model.Append(ToolTextRun{"[Src] ", kRed, true});
  model.Append(ToolTextRun{"message\n", kRed, true});
  // An empty run must leave no trace in the list, though its style differs from the run before it.
  model.Append(ToolTextRun{"", kBlue, false});
  model.Append(ToolTextRun{"more", kBlue, false});
  EXPECT_EQ(model.GetRuns(), (std::vector<ToolTextRun>{{"[Src] message\n", kRed, true}, {"more", kBlue, false}}));

  model.SetSelection(3, 3);
  model.TypeAtCaret("x");  // inside the red run
  // The red run was 14 characters long and the "x" made it 15, so this is the exact border between
  // red and blue.
  model.SetSelection(15, 15);
  model.TypeAtCaret("y");  // just after the red run: typing continues it
  EXPECT_EQ(model.GetRuns(), (std::vector<ToolTextRun>{{"[Srxc] message\ny", kRed, true}, {"more", kBlue, false}}));

  // Erasing the text between two runs of one style joins them.
  model.Append(ToolTextRun{"red", kRed, true});
  // With "y" the red text fills 0 to 16 and "more" fills 16 to 20. Removing the blue run brings
  // two red runs together, and they must become one.
  model.Edit(16, 20, "");
  EXPECT_EQ(model.GetRuns(), (std::vector<ToolTextRun>{{"[Srxc] message\nyred", kRed, true}}));

  // Replacing the whole text drops the old styles: one plain black run remains, with the caret at
  // its end.
  model.Replace("plain");
  EXPECT_EQ(model.GetRuns(), (std::vector<ToolTextRun>{{"plain", kBlack, false}}));
  EXPECT_EQ(model.GetCaret(), 5u);
}

TEST(ToolTextModel, AnEditSpanningSeveralRunsKeepsTheirStyles) {
  CToolTextModel model(Editor());
  model.Append(ToolTextRun{"aaa", kRed, false});
  model.Append(ToolTextRun{"bbb", kBlue, false});
  model.Append(ToolTextRun{"ccc", kRed, false});
  // Offsets 2 to 7 of "aaabbbccc" leave "aa" and "cc", which share a style and so form one run.
  model.Edit(2, 7, "");  // all of "bbb" and parts of both red runs
  EXPECT_EQ(model.GetRuns(), (std::vector<ToolTextRun>{{"aacc", kRed, false}}));
  model.Edit(2, 2, "\n\n");
  EXPECT_EQ(model.GetLineCount(), 3);
  // Removes "aa" and both newlines, so the line count has to fall from 3 back to 1.
  model.Edit(0, 4, "");
  EXPECT_EQ(model.GetLineCount(), 1);
  EXPECT_EQ(model.GetText(), "cc");
}

TEST(ToolTextModel, ASingleLineViewKeepsOnlyTheFirstLineOfWhatItIsGiven) {
  CToolTextModel model(Input());
  model.Replace("first\nsecond");
  EXPECT_EQ(model.GetText(), "first");
  // The cut comes before the carriage return too, so no stray "\r" stays in the text.
  model.TypeAtCaret(" more\r\nignored");
  EXPECT_EQ(model.GetText(), "first more");
  model.Append(ToolTextRun{"!\nno", kRed, false});
  // Each append is cut on its own; the newline dropped from the previous one does not stop later
  // text from being added.
  model.Append(ToolTextRun{"tail", kRed, false});
  EXPECT_EQ(model.GetText(), "first more!tail");
  EXPECT_EQ(model.GetLineCount(), 1);
}

TEST(ToolTextModel, AReadOnlyViewTakesNoTypingButTakesAppends) {
  ToolTextViewStyle style = Editor();
  style.readOnly = true;
  CToolTextModel model(style);
  model.Append(ToolTextRun{"log\n", kBlack, true});
  // Typing and keys are the user's way in, and a false result reports that nothing was taken.
  // Append is the program's way in and still works.
  EXPECT_FALSE(model.TypeAtCaret("typed"));
  EXPECT_FALSE(model.HandleKey(ToolKey::Return));
  EXPECT_EQ(model.GetText(), "log\n");
}

TEST(ToolTextModel, SelectedTextLiesBetweenAnchorAndCaretInEitherOrder) {
  CToolTextModel model(Editor());
  model.Replace("Tessamor current.");
  // "current" fills offsets 9 to 15, so 16 is the end of the range although it is given first as
  // the anchor.
  model.SetSelection(16, 9);
  EXPECT_EQ(model.GetSelectedText(), "current");
  model.SetSelection(0, 100);
  EXPECT_EQ(model.GetSelectedText(), "Tessamor current.");
  model.SetSelection(4, 4);
  EXPECT_EQ(model.GetSelectedText(), "");
}

TEST(ToolTextModel, KeysOfAMultiLineViewMoveBetweenLinesAndType) {
  CToolTextModel model(Editor());
  model.Replace("first line\nab\nthird line");
  model.SetSelection(8, 8);  // column 8 of line 0
  model.HandleKey(ToolKey::Down);
  EXPECT_EQ(model.GetCaret(), 13u);  // line 1 is shorter: its end
  model.HandleKey(ToolKey::Down);
  EXPECT_EQ(model.GetCaret(), 16u);  // column 2 of line 2: the column of the line it came through
  model.HandleKey(ToolKey::Down);
  EXPECT_EQ(model.GetCaret(), 16u);  // no line below
  model.HandleKey(ToolKey::Up);
  EXPECT_EQ(model.GetCaret(), 13u);
  // The caret is at 13, after "ab", so the newline and then the tab go in there.
  model.HandleKey(ToolKey::Return);
  model.HandleKey(ToolKey::Tab);
  EXPECT_EQ(model.GetText(), "first line\nab\n\t\nthird line");

  CToolTextModel input(Input());
  input.Replace("command");
  // A single-line view uses none of these keys; false leaves them for the caller to act on.
  for (ToolKey key : {ToolKey::Return, ToolKey::Tab, ToolKey::Up, ToolKey::Down, ToolKey::Other}) {
    EXPECT_FALSE(input.HandleKey(key));
  }
  EXPECT_EQ(input.GetText(), "command");
  EXPECT_EQ(input.GetCaret(), 7u);
}

TEST(ToolTextModel, ScrollingCountsLinesOfTheViewsHeight) {
  CToolTextModel model(Editor());
  model.SetTextFont("DejaVu Sans Mono", 8);
  model.SetViewHeight(10 * model.GetLineHeight() + model.GetLineHeight() / 2);  // a part line does not count
  EXPECT_EQ(model.GetVisibleLineCount(), 10);
  EXPECT_EQ(model.GetLineCount(), 1);
  EXPECT_TRUE(model.IsScrolledToEnd());

  model.Append(ToolTextRun{Lines(30), kBlack, false});  // 30 lines and the empty one after them
  EXPECT_EQ(model.GetLineCount(), 31);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);  // appending never scrolls
  EXPECT_FALSE(model.IsScrolledToEnd());
  model.ScrollToEnd();
  // The last position shows the final 10 of 31 lines, so the first of them is 31 - 10 = 21.
  // ScrollToLine is held between 0 and this value.
  EXPECT_EQ(model.GetFirstVisibleLine(), 21);
  EXPECT_TRUE(model.IsScrolledToEnd());
  model.ScrollToLine(1000);
  EXPECT_EQ(model.GetFirstVisibleLine(), 21);
  model.ScrollToLine(-5);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);

  // A larger font shows fewer lines in the same height; a taller view more.
  int lines = model.GetVisibleLineCount();
  model.SetTextFont("DejaVu Sans Mono", 16);
  EXPECT_LT(model.GetVisibleLineCount(), lines);
  model.SetViewHeight(2000);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);
  EXPECT_TRUE(model.IsScrolledToEnd());

  // Emptying the text brings the view back to the top.
  model.SetViewHeight(3 * model.GetLineHeight());
  model.ScrollToEnd();
  model.Replace("");
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);
}

TEST(ToolTextModel, TypingKeepsTheCaretsLineInView) {
  CToolTextModel model(Editor());
  model.SetViewHeight(3 * model.GetLineHeight());
  model.Replace(Lines(10));
  // Starts from a known position, so that the scrolling checked below comes from typing.
  model.ScrollToLine(0);
  model.SetSelection(model.GetLength(), model.GetLength());
  model.TypeAtCaret("x");
  EXPECT_EQ(model.GetFirstVisibleLine(), 8);  // line 10 is the last of three shown
  model.SetSelection(0, 0);
  model.HandleKey(ToolKey::Down);
  EXPECT_EQ(model.GetFirstVisibleLine(), 1);
}

TEST(ToolTextModel, CharactersOutsideTheCodePageFollowTheirTextThroughEdits) {
  CToolTextModel model(Editor());
  RichTextContent bars;
  bars.runs = {{"?  ?  ", {200, 200, 200}, false}};
  // These offsets count from the start of the appended content; after "ab" the bars stand at 2 and
  // 5 in the model's text.
  bars.wideChars = {{0, U'\u2502'}, {3, U'\u2502'}};
  model.Append(ToolTextRun{"ab", kBlack, false});
  model.Append(bars);
  EXPECT_EQ(model.GetDisplayPieces(0, 100),
            (std::vector<DisplayPiece>{{kBlack, false, U"ab"}, {{200, 200, 200}, false, U"\u2502  \u2502  "}}));
  model.Edit(1, 3, "");  // "b" and the first bar go
  // The second bar moved from 5 to 3 with the deletion, and this one-byte insertion moves it to 4,
  // which is why the range 3 to 5 shows a space and then the bar.
  model.Edit(0, 0, "\xE9");
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(model.GetText(), "\xE9" "a  ?  ");
  EXPECT_EQ(model.GetDisplayPieces(3, 5), (std::vector<DisplayPiece>{{{200, 200, 200}, false, U" \u2502"}}));
}
