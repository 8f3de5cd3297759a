// The text list: the strings and the selection its owner's messages make, the window of rows the
// scroll bar and a choice move, the rows made from the row file and filled at the paint, a list
// fitting all its strings, the row file's fatal texts, a list without a scroll bar, and a save
// that stores neither rows nor selection.
#include <cmath>
#include <fstream>
#include <sstream>

#include "ChoosingFixtures.h"
#include "behaviours/NamedChildren.h"
#include "SerializationManager.h"

using namespace WexelTesting;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

constexpr const char* kTextListFile = "Dat/GUI/Grobs/Instances/Widgets/TextList.Grob.qxx";
// The list "Names" stands at (20, 20) in the owner; its rows start there.
constexpr int kListX = 20, kListY = 20;

// A default spec, the "{}" in the tables below, is the shipped list with nothing changed. The
// properties go into the scene's text, so they hold from the load on, before any string is added.
struct TextListSpec {
  bool scrollBar = true;      // built on the shipped file, else a list of its own without one
  std::string listProperties;  // more of the list's properties
};

// Both forms carry the name "Names" and the same place, so the fixture finds and clicks them
// alike. The list of its own is 116 x 85, which at a text height of 17 holds five rows (5 * 17 =
// 85), and it has no children.
std::string TextListScene(const TextListSpec& spec) {
  const std::string place = "  <P n=\"p3Position\" t=\"p3\" v=\"" + std::to_string(kListX) + " " +
                            std::to_string(kListY) + " 0\"/>\n";
  if (spec.scrollBar) {
    return "<Grob template=\"" + std::string(kTextListFile) + "\" name=\"Names\">\n" + place + spec.listProperties +
           "</Grob>\n";
  }
  return "<Grob class=\"Wexel::CPanelContainer\" name=\"Names\">\n" + std::string(kGUIComponent) + place +
         "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"116\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"85\"/>\n"
         "  <Object n=\"soEventProcessor\" class=\"Wexel::CTextListEventProcessor\"/>\n" +
         spec.listProperties + "</Grob>\n";
}

std::string ItemName(int i) { return "Item" + std::to_string(i); }

// Here the list is always selected from its load, so the first "add" already selects Item0. The
// step "always on" writes the same property later, to a list that may hold strings.
TextListSpec AlwaysSelected() { return {true, BoolProperty("TextListData.bAlwaysSelected", true)}; }

}  // namespace

// Each test calls LoadList first, then drives the list with Run and reads it back through
// Selected, First and Rows. Tests that loop over a table load and unload a list for each row, so
// no row sees the strings of another.
class TextList : public ChoosingTest {
protected:
  // Sets up one list for a test or table row: numbering starts again at Item0, the owner is loaded
  // with the list in it, and the grob that carries strings is made. The assertions here end only
  // this function, so callers check HasFatalFailure() before they go on.
  void LoadList(const TextListSpec& spec = {}) {
    nextItem = 0;
    LoadOwner({TextListScene(spec)});
    if (HasFatalFailure()) return;
    ASSERT_NE(Names(), nullptr);
    // The owner hears of a choice in two ways: "SelectionChanged" from the list as its parent, and
    // "OnSelectionChanged" through this attachment. The second event is attached likewise, so a
    // double click gives "OnDoubleClickedItem" as well.
    Names()->AttachToEvent("geSelectionChanged", "OnSelectionChanged", ULong(Id(owner)));
    Names()->AttachToEvent("geItemDblClicked", "OnDoubleClickedItem", ULong(Id(owner)));
    Write("Dat/Scene/Word.Grob.qxx", "<Grob class=\"Voxadel::CBaseGrob\" name=\"Word\"/>\n");
    word = Load("Dat/Scene/Word.Grob.qxx");
    ASSERT_NE(word, nullptr);
  }

  Voxadel::IGrob* Names() const { return Find("Names"); }
  Voxadel::IGrob* Bar() const { return Find("Names/VerticalScrollBar"); }

  // One of the list's messages naming a string, as clients send them: a grob whose "sName" it is.
  void Send(const char* message, const std::string& text) {
    // The same grob is renamed for each message. The list must therefore keep the text and not the
    // grob: after "add 2" its rows show Item0 and Item1, though the grob is by then named Item1.
    word->SetProperty("sName", text.c_str());
    Names()->Invoke(message, Id(word));
  }
  // Sends the paint message straight to the list. Rows are made and filled there, so a test paints
  // after its last change and before it reads Rows().
  void Paint() { Names()->Invoke("PaintMsg", Id(owner)); }

  // Steps:
  //   "add <n>"                    n more strings "Item<k>", numbered on
  //   "remove <text>", "select <text>"
  //   "clear"
  //   "scroll <value>"             the scroll bar's value written, which it tells the list
  //   "first <n>", "always on"     "TextListData.iFirstItem" or "TextListData.bAlwaysSelected" written
  //   "paint"
  void Run(const Lines& steps) {
    // The first word picks the action and the second is its argument, so a string in a step cannot
    // hold a blank. "clear" and "paint" have no argument, and what follows "always" is not looked
    // at.
    for (const std::string& step : steps) {
      std::istringstream words(step);
      std::string verb, what;
      words >> verb >> what;
      if (verb == "add") {
        // The loop counts down while nextItem counts up, so the names run on over several steps:
        // "add 2" and then "add 1" give Item0, Item1 and Item2. A removed name is not used again.
        for (int i = std::stoi(what); i > 0; --i) Send("AddItemMsg", ItemName(nextItem++));
      } else if (verb == "remove") {
        Send("RemoveItemMsg", what);
      } else if (verb == "select") {
        Send("SelectItemMsg", what);
      } else if (verb == "clear") {
        Names()->Invoke("ClearTextListMsg", 0);
      } else if (verb == "scroll") {
        // Writes to the bar and not to the list, so the step also tests that the bar passes its
        // value on. It needs a list that has a scroll bar.
        Bar()->SetProperty("ScrollBarData.fValue", std::stof(what));
      } else if (verb == "first") {
        // The conversion makes the value a Long, the type in which First() reads the property
        // back.
        Names()->SetProperty("TextListData.iFirstItem", Long(std::stoi(what)));
      } else if (verb == "always") {
        Names()->SetProperty("TextListData.bAlwaysSelected", true);
      } else if (verb == "paint") {
        Paint();
      } else {
        // A misspelt step fails the test instead of passing as one that did nothing. It ends Run,
        // and the caller's checks still follow.
        FAIL() << "unknown step " << step;
      }
    }
  }

  Long Selected() const { return Value<Long>(Names(), "TextListData.iSelectedItem"); }
  std::string SelectedText() const { return Value<std::string>(Names(), "TextListData.sSelectedItemText"); }
  Long First() const { return Value<Long>(Names(), "TextListData.iFirstItem"); }

  // The list's rows in order: each shows its text, "*" when pressed, "-" when empty and disabled;
  // "?" for a row in any other state or out of its place.
  Lines Rows() const {
    // Gives the rows as short texts so that a test can compare the whole window at once. The state
    // is that of the last paint or click, not of strings changed since.
    Lines rows;
    const std::vector<AutoPtr<Voxadel::IGrob>> made = Wexel::ChildrenNamed(Names(), "TextItem");
    for (size_t k = 0; k < made.size(); ++k) {
      Voxadel::IGrob* row = made[k];
      const std::string text = Value<std::string>(row, "sText");
      const bool pressed = Value<bool>(row, "CheckButtonData.bPressed");
      const bool disabled = Value<bool>(row, "LocalState.bDisabled");
      // Row k belongs at (1, 17 * k), so the third row is at y 34. These whole numbers are exact
      // as floats, and the plain comparison holds.
      const bool placed = Value<Math::CPoint3f>(row, "p3Position") == Math::CPoint3f{1.0f, 17.0f * float(k), 0.0f};
      const bool tooltip = Value<std::string>(row, "sTooltipText") == text;
      if (!placed || !tooltip) {
        rows.push_back("?");
      } else if (text.empty()) {
        // A row without text must be both disabled and not pressed. One that could still be
        // clicked, or that kept the mark of an earlier string, comes out as "?" and fails the
        // comparison.
        rows.push_back(disabled && !pressed ? "-" : "?");
      } else {
        rows.push_back(disabled ? "?" : text + (pressed ? "*" : ""));
      }
    }
    return rows;
  }

  // The window's pixel in the middle of the list's row.
  void ClickRow(int row) { ClickAt(kOwnerX + kListX + 50, kOwnerY + kListY + row * kRowHeight + kRowHeight / 2); }

  AutoPtr<Voxadel::IGrob> word;
  int nextItem = 0;
};

// ---- Strings and the selection ----

namespace {

// One list's steps with the selection they end in. An index of -1 goes with an empty text.
struct SelectionCase {
  const char* what;
  TextListSpec list;
  Lines steps;
  Long selected;
  const char* text;
  int announced;  // "SelectionChanged" heard by the owner, each with its "geSelectionChanged"
};

// The announcements count choices, not messages sent. Removing a selected Item3 from an always
// selected list gives three: Item0 at the first "add", Item3 chosen, then Item0 again, with none
// for the moment between. A removal that only shifts the index, from 3 to 2, is not announced, nor
// is an unknown string.
const SelectionCase kSelectionCases[] = {
    {"always selected: the first string added is selected", AlwaysSelected(), {"add 1"}, 0, "Item0", 1},
    {"always selected: more strings leave it", AlwaysSelected(), {"add 4"}, 0, "Item0", 1},
    {"not always selected: nothing is", {}, {"add 4"}, -1, "", 0},
    {"a string selected", {}, {"add 4", "select Item2"}, 2, "Item2", 1},
    {"selected again: announced again", {}, {"add 4", "select Item2", "select Item2"}, 2, "Item2", 2},
    {"an unknown string selects nothing", {}, {"add 4", "select Item9"}, -1, "", 0},
    {"a removal before the selection shifts its index", {}, {"add 5", "select Item3", "remove Item1"}, 2, "Item3", 1},
    {"a removal after the selection leaves it", {}, {"add 5", "select Item3", "remove Item4"}, 3, "Item3", 1},
    {"removing an unknown string changes nothing", {}, {"add 5", "select Item3", "remove Item9"}, 3, "Item3", 1},
    {"removing the selected string leaves none", {}, {"add 5", "select Item3", "remove Item3"}, -1, "", 2},
    {"always selected: removing it selects the first left", AlwaysSelected(),
     {"add 5", "select Item3", "remove Item3"}, 0, "Item0", 3},
    {"always selected: removing the last string leaves none", AlwaysSelected(), {"add 1", "remove Item0"}, -1, "", 2},
    {"clearing leaves none", {}, {"add 5", "select Item3", "clear"}, -1, "", 2},
    {"always selected turned on selects the first string", {}, {"add 3", "always on"}, 0, "Item0", 1},
    {"always selected turned on keeps a selection", {}, {"add 3", "select Item2", "always on"}, 2, "Item2", 1},
};

}  // namespace

TEST_F(TextList, ItsOwnersMessagesMakeTheStringsAndTheSelectionItAnnounces) {
  for (const SelectionCase& c : kSelectionCases) {
    SCOPED_TRACE(c.what);
    LoadList(c.list);
    ASSERT_FALSE(HasFatalFailure());
    Run(c.steps);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(SelectedText(), c.text);
    Lines announcements;
    // Each choice must give this pair in this order, and the exact match below also rejects any
    // message beyond the expected pairs.
    for (int i = 0; i < c.announced; ++i) {
      announcements.push_back("SelectionChanged Names");
      announcements.push_back("OnSelectionChanged Names");
    }
    EXPECT_THAT(Heard(), ElementsAreArray(announcements));
    Unload();
  }
}

// ---- The window ----

namespace {

// The bar's value is the first string's index divided by the number of strings that do not fit,
// and its step is minus one over that same number. With 12 strings and 5 rows that is 7, so a
// first string of 3 gives 3/7 and -1/7. When all strings fit, the value is 0 and the step -1.
struct WindowCase {
  const char* what;
  Lines steps;
  Long first;
  float value;
  float step;
  bool scrollBarInUse;  // visible and enabled
};

// With 20 strings the window can start at 0 to 15. Item7 is outside the first window, 0 to 4, and
// becomes its top; Item19 cannot, so the window stops at 15 and shows it in the last row. After
// "scroll 0.5" over 12 strings the bar is set back to 3/7, the place of the whole string, and does
// not stay at 0.5.
const WindowCase kWindowCases[] = {
    {"the 8th of 20 comes to the top", {"add 20", "select Item7"}, 7, 7.0f / 15, -1.0f / 15, true},
    {"the 20th: as far as the end allows", {"add 20", "select Item19"}, 15, 1.0f, -1.0f / 15, true},
    {"one already shown keeps the window", {"add 20", "first 3", "select Item6"}, 3, 3.0f / 15, -1.0f / 15, true},
    {"one above the window comes to the top", {"add 20", "first 9", "select Item4"}, 4, 4.0f / 15, -1.0f / 15, true},
    {"0.5 over 12 strings and 5 rows: 3.5, truncated", {"add 12", "scroll 0.5"}, 3, 3.0f / 7, -1.0f / 7, true},
    {"scrolled to the end", {"add 12", "scroll 1"}, 7, 1.0f, -1.0f / 7, true},
    // As many strings as rows, or fewer: nothing to scroll, and no division by zero.
    {"five strings in five rows, scrolled", {"add 5", "scroll 0.5"}, 0, 0.0f, -1.0f, false},
    {"five strings in five rows, a first string written", {"add 5", "first 2"}, 0, 0.0f, -1.0f, false},
    {"three strings in five rows, scrolled", {"add 3", "scroll 0.5"}, 0, 0.0f, -1.0f, false},
    {"three strings in five rows, a first string written", {"add 3", "first 1"}, 0, 0.0f, -1.0f, false},
    {"no strings, scrolled", {"scroll 1"}, 0, 0.0f, -1.0f, false},
};

}  // namespace

TEST_F(TextList, TheScrollBarAndAChoiceMoveTheWindowOfRows) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.what);
    LoadList();
    ASSERT_FALSE(HasFatalFailure());
    // The bar is made visible before the steps, so that finding it hidden below shows that the
    // list hid it, and not that it had never been shown.
    Bar()->SetProperty("LocalState.bVisible", true);
    Run(c.steps);
    EXPECT_EQ(First(), c.first);
    const float value = Value<float>(Bar(), "ScrollBarData.fValue");
    // With nothing to scroll, a division by the number of strings left over would give infinity or
    // NaN. This check tells such a result apart from a value that is merely wrong.
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_FLOAT_EQ(Value<float>(Bar(), "ScrollBarData.fDelta"), c.step);
    if (!c.scrollBarInUse) {
      EXPECT_FALSE(Value<bool>(Bar(), "LocalState.bVisible"));
      EXPECT_TRUE(Value<bool>(Bar(), "LocalState.bDisabled"));
    }
    Unload();
  }
}

// The arrows' value is a sum of float steps of a fifteenth: each step moves the window one string.
TEST_F(TextList, EachArrowStepMovesTheWindowOneString) {
  LoadList();
  ASSERT_FALSE(HasFatalFailure());
  // The paint makes the bar visible, which comes before the clicks on its arrows.
  Run({"add 20", "paint"});
  std::vector<Long> firsts;
  // Three steps down and four up: the last one starts at the top and must leave the window at 0.
  for (const char* button : {"ButtonDown", "ButtonDown", "ButtonDown", "ButtonUp", "ButtonUp", "ButtonUp", "ButtonUp"}) {
    Voxadel::IGrob* arrow = Find(std::string("Names/VerticalScrollBar/") + button);
    ASSERT_NE(arrow, nullptr);
    // Each place is relative to the parent, so the arrow's middle is the sum of the owner's, the
    // list's, the bar's and the arrow's own place, plus half the arrow's size.
    const Math::CPoint3f bar = Value<Math::CPoint3f>(Bar(), "p3Position");
    const Math::CPoint3f place = Value<Math::CPoint3f>(arrow, "p3Position");
    ClickAt(Long(kOwnerX + kListX + bar.x + place.x + Value<float>(arrow, "fWidth") / 2),
            Long(kOwnerY + kListY + bar.y + place.y + Value<float>(arrow, "fHeight") / 2));
    firsts.push_back(First());
  }
  // Three steps of 1/15 added as floats may come to slightly less than 3/15. Cut down as 3.5 is
  // cut to 3, that would give string 2, so the list must allow for the rounding.
  EXPECT_THAT(firsts, ElementsAreArray({1, 2, 3, 2, 1, 0, 0}));
}

// ---- Rows ----

TEST_F(TextList, APaintFillsTheRowsFromTheWindowAndShowsTheScrollBarWhileItIsOfUse) {
  struct Row {
    const char* what;
    Lines steps;
    Lines rows;
    bool scrollBarShown;
  };
  // In "scrolled", 7 strings in 5 rows put the window at Item2, so the selected Item1 is out of
  // sight and no row is marked. In "down to five strings" the remaining strings just fit, and the
  // bar goes away again.
  const Row rows[] = {
      {"no strings", {"paint"}, {"-", "-", "-", "-", "-"}, false},
      {"two strings", {"add 2", "select Item1", "paint"}, {"Item0", "Item1*", "-", "-", "-"}, false},
      {"seven strings", {"add 7", "select Item1", "paint"}, {"Item0", "Item1*", "Item2", "Item3", "Item4"}, true},
      {"scrolled", {"add 7", "select Item1", "scroll 1", "paint"}, {"Item2", "Item3", "Item4", "Item5", "Item6"}, true},
      {"down to five strings", {"add 7", "paint", "remove Item0", "remove Item1", "paint"},
       {"Item2", "Item3", "Item4", "Item5", "Item6"}, false},
      {"a first string written", {"add 7", "paint", "first 1", "paint"}, {"Item1", "Item2", "Item3", "Item4", "Item5"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadList();
    ASSERT_FALSE(HasFatalFailure());
    Run(row.steps);
    EXPECT_EQ(Rows(), row.rows);
    EXPECT_EQ(Value<bool>(Bar(), "LocalState.bVisible"), row.scrollBarShown);
    // The bar takes 16 of the list's 116 pixels while it is shown, and the text gets them back
    // when it is hidden.
    EXPECT_EQ(Value<Long>(Names(), "TextListData.iTextWidth"), row.scrollBarShown ? 100 : 116);
    // The rows must follow the width after they are made: in "down to five strings" the first
    // paint gives them 100 and the second has to widen them to 116.
    for (const AutoPtr<Voxadel::IGrob>& made : Wexel::ChildrenNamed(Names(), "TextItem")) {
      EXPECT_EQ(Value<Long>(made, "iWidth"), row.scrollBarShown ? 100 : 116);
    }
    Unload();
  }
}

// A click on a row chooses the string it shows; a second click on it lets it go, unless the list
// is always selected.
TEST_F(TextList, AClickedRowChoosesItsStringAndASecondClickLetsItGo) {
  struct Row {
    TextListSpec list;
    Long afterSecondClick;
  };
  // The same clicks on both kinds of list. Only the second click tells them apart: the selection
  // goes to -1, or stays at 3.
  for (const Row& row : {Row{{}, -1}, Row{AlwaysSelected(), 3}}) {
    SCOPED_TRACE(row.afterSecondClick);
    LoadList(row.list);
    ASSERT_FALSE(HasFatalFailure());
    // 12 strings leave 7 to scroll, and 0.2 * 7 = 1.4 is cut to 1. The window thus starts at
    // Item1, and a list that took the row's number for the string's index would choose Item2
    // instead of Item3.
    Run({"add 12", "scroll 0.2", "paint"});
    ASSERT_EQ(First(), 1);
    // The always selected list has already announced Item0, so what was heard is dropped and the
    // check below sees the click alone.
    heard.clear();
    ClickRow(2);
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(SelectedText(), "Item3");
    EXPECT_THAT(Heard(), ElementsAreArray({"SelectionChanged Names", "OnSelectionChanged Names"}));
    Paint();
    EXPECT_EQ(Rows()[2], "Item3*");
    ClickRow(2);
    // The second click works the row's own button too. For the always selected list the paint must
    // leave the row pressed, in step with the selection that stayed.
    Paint();
    EXPECT_EQ(Selected(), row.afterSecondClick);
    EXPECT_EQ(Rows()[2], row.afterSecondClick == -1 ? "Item3" : "Item3*");
    Unload();
  }
}

// A double click on a row is one action: the owner hears it with the row, and the list throws its
// event; the first press chose the row's string.
TEST_F(TextList, ADoubleClickedRowReachesTheOwnerWithTheRow) {
  LoadList();
  ASSERT_FALSE(HasFatalFailure());
  Run({"add 8", "paint"});
  DoubleClickAt(kOwnerX + kListX + 50, kOwnerY + kListY + 1 * kRowHeight + kRowHeight / 2);
  // The selection is announced once, so the second press neither lets the string go nor chooses it
  // again. The row's message comes before the list's event.
  EXPECT_THAT(Heard(), ElementsAreArray({"SelectionChanged Names", "OnSelectionChanged Names", "DblClicked TextItem",
                                         "OnDoubleClickedItem Names"}));
  EXPECT_EQ(Selected(), 1);
}

TEST_F(TextList, AnEmptyRowChoosesNothing) {
  LoadList();
  ASSERT_FALSE(HasFatalFailure());
  Run({"add 2", "paint"});
  // With two strings, row 3 is one of the empty, disabled rows.
  ClickRow(3);
  EXPECT_EQ(Selected(), -1);
  // The empty Lines gives the matcher its element type, which a bare {} would not.
  EXPECT_THAT(Heard(), ElementsAreArray(Lines{}));
}

// The list's height holds as many whole rows as the text height allows; a text height of 0
// holds none.
TEST_F(TextList, ItsHeightHoldsWholeRows) {
  struct Row {
    float height;
    Long textHeight;
    Long rows;
  };
  // 84 / 17 is 4.9, which holds 4 whole rows. The text height of 0 must give no rows without a
  // division by zero.
  for (const Row& row : {Row{85, 17, 5}, Row{84, 17, 4}, Row{60, 20, 3}, Row{85, 0, 0}}) {
    SCOPED_TRACE(row.height);
    LoadList();
    ASSERT_FALSE(HasFatalFailure());
    Names()->SetProperty("TextListData.iTextHeight", row.textHeight);
    Names()->SetProperty("ControlSize.fVScale", row.height);
    EXPECT_EQ(Value<Long>(Names(), "TextListData.iNumShowItems"), row.rows);
    // The bar's height follows the list's, also where the rows do not fill it, as at 84.
    EXPECT_FLOAT_EQ(Value<float>(Bar(), "ControlSize.fVScale"), row.height);
    // Eight strings are more than any of these windows holds, and a list with no rows has to get
    // through the paint as well.
    Run({"add 8", "paint"});
    EXPECT_EQ(Wexel::ChildrenNamed(Names(), "TextItem").size(), size_t(row.rows));
    Unload();
  }
}

// ---- Row files that lack a part ----

TEST_F(TextList, ARowFileLackingAPartIsAFatalErrorThatLeavesNoRowBehind) {
  struct Row {
    const char* missing;
    const char* error;
  };
  const Row rows[] = {
      {"iWidth", "iWidth property not found in text grob"},
      {"iHeight", "iWidth property not found in text grob"},
      {"iSize", "iWidth property not found in text grob"},
      {"geUncheckedButton", "Doesn't exists 'geUncheckedButton' event in text grob"},
      {"geCheckedButton", "Doesn't exists 'geCheckedButton' event in text grob"},
      {"LocalState.bUseDblClick", "Property 'LocalState.bUseDblClick' not found in text grob."},
      {"geDoubleClicked", "Doesn't exists 'geDoubleClicked' event in text grob"},
  };
  // Together these make a complete row file; each table row leaves out one of them.
  const std::vector<std::string> parts = {"  <P n=\"iWidth\" t=\"i\" v=\"100\"/>\n",
                                          "  <P n=\"iHeight\" t=\"i\" v=\"17\"/>\n",
                                          "  <P n=\"iSize\" t=\"i\" v=\"12\"/>\n",
                                          "  <Event n=\"geUncheckedButton\" component=\"BaseGrob.GrobComponent.qxx\"/>\n",
                                          "  <Event n=\"geCheckedButton\" component=\"BaseGrob.GrobComponent.qxx\"/>\n",
                                          "  <P n=\"LocalState.bUseDblClick\" t=\"b\" v=\"false\"/>\n",
                                          "  <Event n=\"geDoubleClicked\" component=\"BaseGrob.GrobComponent.qxx\"/>\n"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.missing);
    std::string file = "<Grob class=\"Voxadel::CBaseGrob\" name=\"Row\">\n";
    for (const std::string& part : parts) {
      // The name is compared with its quotes, so it matches a whole name in the file and not a
      // piece of a longer one.
      if (part.find(std::string("\"") + row.missing + "\"") == std::string::npos) file += part;
    }
    Write("Dat/Scene/Row.Grob.qxx", file + "</Grob>\n");
    LoadList();
    ASSERT_FALSE(HasFatalFailure());
    Names()->SetProperty("TextListData.sCheckTextGrob", "Dat/Scene/Row.Grob.qxx");
    // Writing the file's name raises nothing; the file is read when the paint makes the rows, so
    // the error is caught there. ErrorOf gives "<no error>" when nothing is thrown, which fails
    // the checks below.
    const std::string error = ErrorOf([&] { Paint(); });
    EXPECT_THAT(error, HasSubstr(row.error));
    EXPECT_THAT(error, HasSubstr("Dat/Scene/Row.Grob.qxx"));
    EXPECT_TRUE(Wexel::ChildrenNamed(Names(), "TextItem").empty());
    Unload();
  }
}

// A new row file replaces the rows at the next paint.
TEST_F(TextList, ANewRowFileRemakesTheRows) {
  LoadList();
  ASSERT_FALSE(HasFatalFailure());
  Run({"add 2", "paint"});
  // The new file is the usual row with a text size of 7, a value that differs from the list's 10,
  // so the last check shows which of the two wins.
  Write("Dat/Scene/Row.Grob.qxx", "<Grob template=\"" + std::string(kCheckTextFile) +
                                      "\"><P n=\"iSize\" t=\"i\" v=\"7\"/></Grob>\n");
  Names()->SetProperty("TextListData.sCheckTextGrob", "Dat/Scene/Row.Grob.qxx");
  // The old rows go as soon as the property is written, before any paint.
  EXPECT_TRUE(Wexel::ChildrenNamed(Names(), "TextItem").empty());
  Paint();
  EXPECT_EQ(Rows(), (Lines{"Item0", "Item1", "-", "-", "-"}));
  EXPECT_EQ(Value<Long>(Wexel::ChildrenNamed(Names(), "TextItem")[0], "iSize"), 10) << "the list's text size";
}

// ---- A list without a scroll bar ----

TEST_F(TextList, AListWithoutAScrollBarLogsOneWarningAndDoesWithoutIt) {
  LoadList({false, ""});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(LoggedLinesWith("has no child \"VerticalScrollBar\""), 1);
  EXPECT_EQ(LoggedLinesWith("\"Names\""), 1);
  // 20 strings less 5 rows gives a first string of 15, the same as with a bar: a choice moves the
  // window by itself.
  Run({"add 20", "paint", "select Item19", "paint"});
  EXPECT_EQ(First(), 15);
  EXPECT_EQ(Rows(), (Lines{"Item15", "Item16", "Item17", "Item18", "Item19*"}));
  Names()->Invoke("ScrollBarMove", 0);
  EXPECT_EQ(First(), 0) << "no scroll bar: its value reads 0";
  // A height of 34 holds two rows of 17. The text keeps the full 116, since no bar takes its
  // share, and the changes that would update a bar must do without one.
  Names()->SetProperty("ControlSize.fVScale", 34.0f);
  EXPECT_EQ(Value<Long>(Names(), "TextListData.iTextWidth"), 116);
  Run({"remove Item19", "clear", "paint"});
  EXPECT_EQ(Rows(), (Lines{"-", "-"}));
}

// ---- A disabled list ----

TEST_F(TextList, ADisabledListIgnoresItsOwnMessages) {
  LoadList();
  ASSERT_FALSE(HasFatalFailure());
  Run({"add 8", "select Item1", "paint"});
  heard.clear();
  Names()->SetProperty("LocalState.bDisabled", true);
  // On an enabled list each of these steps would change the strings, the selection or the window.
  // The bar still takes its new value; it is the list that must ignore the report.
  Run({"add 1", "remove Item1", "select Item7", "clear", "scroll 1"});
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(First(), 0);
  // The list is enabled again before the paint, so a message put off until then would show in the
  // rows or in what the owner heard.
  Names()->SetProperty("LocalState.bDisabled", false);
  Paint();
  EXPECT_EQ(Rows(), (Lines{"Item0", "Item1*", "Item2", "Item3", "Item4"}));
  EXPECT_THAT(Heard(), ElementsAreArray(Lines{}));
}

// ---- Saving ----

// The save hooks around a real chunk save: the file holds no rows and no selection, and the list
// shows what it showed before.
TEST_F(TextList, ASavedListHoldsNoRowsNorSelectionAndShowsTheSameAfterwards) {
  using Manager = Core::CSerializationManager;
  MountWritable();
  LoadList();
  ASSERT_FALSE(HasFatalFailure());
  Run({"add 9", "select Item6", "paint"});
  // With nine strings the window can start no later than 4, so Item6 is in the third row and not
  // at the top. A window that is not at 0 lets the checks below tell a kept first string from a
  // reset one.
  const Lines before = Rows();
  ASSERT_EQ(before, (Lines{"Item4", "Item5", "Item6*", "Item7", "Item8"}));

  AutoPtr<Voxadel::IGrob> list(Names());
  // The order matters: "PreSaveMsg" takes the rows and the selection out of the list before it is
  // written, and "PostSaveMsg" brings the selection back once the file is finished.
  list->Invoke("PreSaveMsg", 0);
  {
    // The writer has a block of its own, so it is gone before the reader opens the same file.
    Manager writer;
    writer.SerializeBegin(vfs->CreateFile("Dat/TextList.sav", 34, kWritableFolder, Data().c_str(), "./"),
                          Manager::eModeXML, Manager::eCheckTypes);
    SerializeHelper::SerializeObject(writer, list, "TextList");
    writer.SerializeEnd();
  }
  list->Invoke("PostSaveMsg", 0);

  AutoPtr<Voxadel::IGrob> read;
  {
    Manager reader;
    reader.UnserializeBegin(vfs->OpenFile("Dat/TextList.sav", FileSystem::eFileRead));
    // An error during the read becomes a text in the test's report and does not break off the
    // test.
    ASSERT_EQ(ErrorOf([&] { read = reader.Unserialize(nullptr); }), "<no error>");
    reader.UnserializeEnd();
  }
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(Wexel::ChildrenNamed(read, "TextItem").empty());
  // Only the rows are left out: the scroll bar, also a child of the list, is saved, and so is the
  // first string of the window.
  EXPECT_EQ(Wexel::ChildrenNamed(read, "VerticalScrollBar").size(), 1u);
  EXPECT_EQ(Value<Long>(read, "TextListData.iSelectedItem"), -1);
  EXPECT_EQ(Value<std::string>(read, "TextListData.sSelectedItemText"), "");
  EXPECT_EQ(Value<Long>(read, "TextListData.iFirstItem"), 4);

  // The selection is read before the paint, so it is "PostSaveMsg" that must have restored it.
  EXPECT_EQ(Selected(), 6);
  EXPECT_EQ(SelectedText(), "Item6");
  Paint();
  EXPECT_EQ(Rows(), before);
}
