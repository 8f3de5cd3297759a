// The list: a window of check-text items that the scroll bar moves, filled and emptied by its
// owner's messages; the inner group's selection and double clicks reaching the owner; a disabled
// list; and list files that lack a part.
#include <cmath>
#include <sstream>

#include "ChoosingFixtures.h"

using namespace WexelTesting;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// The list "Files" stands at (20, 20) in the owner; its inner list's rows start there.
constexpr int kListX = 20, kListY = 20;

struct ListSpec {
  int fileItems = 0;          // items the inner list's file holds
  bool innerList = true;      // the file has its "List" child
  bool scrollBar = true;      // and its "VerticalScrollBar" child
  std::string listProperties;  // more of the list's properties
  std::string innerProperties = LongProperty("iTextSize", 10) + LongProperty("iTextHeight", 17) +
                                LongProperty("iTextWidth", 100);
};

std::string ItemName(int i) { return "Item" + std::to_string(i); }

std::string InnerList(const ListSpec& spec) {
  std::string items;
  for (int i = 0; i < spec.fileItems; ++i) items += CheckTextItem(ItemName(i), i);
  return "<Grob class=\"Wexel::CPanelContainer\" name=\"List\">\n" + std::string(kGUIComponent) +
         "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"100\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"85\"/>\n"
         "  <Object n=\"soEventProcessor\" class=\"Wexel::CSelectionGroupEventProcessor\"/>\n" +
         spec.innerProperties + (items.empty() ? "" : "  <Sub>\n" + items + "  </Sub>\n") + "</Grob>\n";
}

// The shipped vertical scroll bar at the list's right, as tall as the list: its up button at
// y 0 to 16, its down button at 69 to 85 and its 24-high slider on the track from 16 to 45.
std::string ScrollBar() {
  return "<Grob template=\"Dat/GUI/Grobs/Instances/VScrollBarFile.Grob.qxx\" name=\"VerticalScrollBar\">\n"
         "  <P n=\"p3Position\" t=\"p3\" v=\"100 0 0\"/>\n"
         "  <P n=\"ControlSize.fVScale\" t=\"f\" v=\"85\"/>\n</Grob>\n";
}

std::vector<std::string> ListScene(const ListSpec& spec) {
  std::string children;
  if (spec.innerList) children += InnerList(spec);
  if (spec.scrollBar) children += ScrollBar();
  return {"<Grob class=\"Wexel::CPanelContainer\" name=\"Files\">\n" + std::string(kGUIComponent) +
          "  <P n=\"p3Position\" t=\"p3\" v=\"" + std::to_string(kListX) + " " + std::to_string(kListY) + " 0\"/>\n" +
          "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"116\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"85\"/>\n"
          "  <Object n=\"soEventProcessor\" class=\"Wexel::CListEventProcessor\"/>\n" +
          spec.listProperties + (children.empty() ? "" : "  <Sub>\n" + children + "  </Sub>\n") + "</Grob>\n"};
}

const Math::CPoint3f kHiddenPlace{-50, -50, 0};

}  // namespace

class List : public ChoosingTest {
protected:
  void LoadList(const ListSpec& spec) {
    nextItem = spec.fileItems;
    LoadOwner(ListScene(spec));
  }

  Voxadel::IGrob* Files() const { return Find("Files"); }
  Voxadel::IGrob* Inner() const { return Find("Files/List"); }
  Voxadel::IGrob* Bar() const { return Find("Files/VerticalScrollBar"); }
  ULong ItemCount() const { return ContainerOf(Inner())->GetNumSubGrobs(); }
  Voxadel::IGrob* Item(int i) const { return Find("Files/List/" + ItemName(i)); }

  // Items made from the shipped file and handed to the list as a client does, numbered on from
  // the last one made.
  void AddItems(int count) {
    for (int i = 0; i < count; ++i) {
      AutoPtr<Voxadel::IGrob> item;
      const std::string name = ItemName(nextItem++);
      manager->LoadInstance(item, manager->GetDefaultParent(), kCheckTextFile, name.c_str(), 0);
      ASSERT_NE(item, nullptr);
      item->SetProperty("sText", name.c_str());
      Files()->Invoke("AddItemMsg", Id(item));
    }
  }

  // A value written to the scroll bar, which places its slider and tells the list.
  void Scroll(float value) { Bar()->SetProperty("ScrollBarData.fValue", value); }

  // The window's pixel in the middle of a part of the scroll bar.
  Long BarX(Voxadel::IGrob* part) const { return kOwnerX + kListX + Coordinate(part, 0); }
  Long BarY(Voxadel::IGrob* part) const { return kOwnerY + kListY + Coordinate(part, 1); }
  void ClickArrow(bool up) {
    Voxadel::IGrob* arrow = Find(std::string("Files/VerticalScrollBar/") + (up ? "ButtonUp" : "ButtonDown"));
    ClickAt(BarX(arrow), BarY(arrow));
  }
  // The slider pressed in its middle, moved down by `dy` pixels in steps, and released.
  void DragSlider(Long dy) {
    Voxadel::IGrob* slider = Find("Files/VerticalScrollBar/SliderButton");
    const Long x = BarX(slider), y = BarY(slider);
    SendMouse(Mouse::eMouseMove, x, y);
    SendMouse(Mouse::eLButtonDown, x, y);
    SendMouse(Mouse::eMouseMove, x + 1, y + dy / 2);
    SendMouse(Mouse::eMouseMove, x, y + dy);
    SendMouse(Mouse::eLButtonUp, x, y + dy);
  }
  // The wheel turned with the cursor over the scroll bar's track, at the end of the track the
  // slider is farther from (the slider takes no wheel of its own).
  void TurnWheel(float notches) {
    Voxadel::IGrob* slider = Find("Files/VerticalScrollBar/SliderButton");
    const bool sliderNearTheTop = Value<Math::CPoint3f>(slider, "p3Position").y < 30;
    SendMouse(Mouse::eMouseWheel, BarX(slider), kOwnerY + kListY + (sliderNearTheTop ? 66 : 19), notches);
  }

  // Steps:
  //   "add <n>"            n items through "AddItemMsg"
  //   "remove <i>", "remove none"
  //                        "RemoveItemMsg" with item i's instance id, or with 0
  //   "clear"              "ClearListMsg"
  //   "scroll <value>"     the scroll bar moved to the value
  //   "up", "down"         a click on the scroll bar's up or down arrow
  //   "show <n>", "first <n>"
  //                        "ListData.iNumShowItems" or "ListData.iFirstItem" written
  void Run(const Lines& steps) {
    for (const std::string& step : steps) {
      std::istringstream words(step);
      std::string verb, what;
      words >> verb >> what;
      if (verb == "add") {
        AddItems(std::stoi(what));
      } else if (verb == "remove") {
        Files()->Invoke("RemoveItemMsg", what == "none" ? 0 : Id(Item(std::stoi(what))));
      } else if (verb == "clear") {
        Files()->Invoke("ClearListMsg", 0);
      } else if (verb == "scroll") {
        Scroll(std::stof(what));
      } else if (verb == "up" || verb == "down") {
        ClickArrow(verb == "up");
      } else if (verb == "show" || verb == "first") {
        Files()->SetProperty(verb == "show" ? "ListData.iNumShowItems" : "ListData.iFirstItem", Long(std::stoi(what)));
      } else {
        FAIL() << "unknown step " << step;
      }
    }
  }

  // Each item of the inner list in order: the row it shows in, or "-" when it is hidden, checked
  // against its place and its visibility.
  std::string Rows() const {
    std::string rows;
    for (ULong i = 0; i < ItemCount(); ++i) {
      Voxadel::IGrob* item = Child(Inner(), i);
      const Math::CPoint3f place = Value<Math::CPoint3f>(item, "p3Position");
      const bool visible = Value<bool>(item, "LocalState.bVisible");
      const bool shownInARow = visible && place.x == 0 && place.y >= 0 && std::fmod(place.y, float(kRowHeight)) == 0;
      if (shownInARow) {
        rows += std::to_string(int(place.y) / kRowHeight);
      } else {
        rows += !visible && place == kHiddenPlace ? "-" : "?";
      }
    }
    return rows;
  }

  int nextItem = 0;  // the number in the name of the next item made

private:
  // The middle of a part along x (0) or y (1), in the list's own space.
  Long Coordinate(Voxadel::IGrob* part, int axis) const {
    const float bar = axis == 0 ? Value<Math::CPoint3f>(Bar(), "p3Position").x : Value<Math::CPoint3f>(Bar(), "p3Position").y;
    const Math::CPoint3f place = Value<Math::CPoint3f>(part, "p3Position");
    const float size = Value<float>(part, axis == 0 ? "fWidth" : "fHeight");
    return Long(bar + (axis == 0 ? place.x : place.y) + size / 2);
  }
};

// ---- The window ----

namespace {

struct WindowCase {
  const char* what;
  ListSpec list;
  Lines steps;
  const char* rows;
  Long first;
  bool scrollBarDisabled;
  float delta;
};

ListSpec FileItems(int count) {
  ListSpec spec;
  spec.fileItems = count;
  return spec;
}

ListSpec Starting(const char* property, Long value) {
  ListSpec spec = FileItems(8);
  spec.listProperties = LongProperty(property, value);
  return spec;
}

const WindowCase kWindowCases[] = {
    {"eight items added, five shown", {}, {"add 8"}, "01234---", 0, false, -1.0f / 3},
    {"eight items from the file, five shown", FileItems(8), {}, "01234---", 0, false, -1.0f / 3},
    {"a file's first item", Starting("ListData.iFirstItem", 2), {}, "--01234-", 2, false, -1.0f / 3},
    {"a file's number of items shown", Starting("ListData.iNumShowItems", 3), {}, "012-----", 0, false, -1.0f / 5},
    {"scrolled to 0.5: from the second item", {}, {"add 8", "scroll 0.5"}, "-01234--", 1, false, -1.0f / 3},
    {"scrolled to the end: the last five", {}, {"add 8", "scroll 1"}, "---01234", 3, false, -1.0f / 3},
    {"scrolled back to 0", {}, {"add 8", "scroll 1", "scroll 0"}, "01234---", 0, false, -1.0f / 3},
    {"three items, five shown: the scroll bar is of no use", {}, {"add 3"}, "012", 0, true, -1},
    {"five items, five shown, likewise", {}, {"add 5"}, "01234", 0, true, -1},
    {"no items", {}, {}, "", 0, true, -1},
    {"removing an item in the window scrolls back", FileItems(8), {"scroll 1", "remove 6"}, "01234--", 0, false,
     -1.0f / 2},
    {"removing an item before the window scrolls back", FileItems(8), {"scroll 1", "remove 0"}, "01234--", 0, false,
     -1.0f / 2},
    {"removing an item after the window scrolls back", FileItems(8), {"scroll 0.5", "remove 7"}, "01234--", 0, false,
     -1.0f / 2},
    {"a removal naming no item scrolls back too", FileItems(8), {"scroll 1", "remove none"}, "01234---", 0, false,
     -1.0f / 3},
    {"adding keeps the window; the new item beyond it stays hidden", FileItems(8), {"scroll 0.5", "add 1"},
     "-01234---", 1, false, -1.0f / 4},
    {"clearing empties the list and scrolls back", FileItems(8), {"scroll 1", "clear"}, "", 0, true, -1},
    {"fewer items shown", FileItems(8), {"show 3"}, "012-----", 0, false, -1.0f / 5},
    {"a first item written beyond the end shows nothing", FileItems(3), {"first 7"}, "---", 7, true, -1},
};

}  // namespace

TEST_F(List, ShowsAWindowOfItemsThatTheScrollBarMoves) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.what);
    LoadList(c.list);
    ASSERT_FALSE(HasFatalFailure());
    Run(c.steps);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(Value<Long>(Files(), "ListData.iFirstItem"), c.first);
    EXPECT_TRUE(Value<bool>(Bar(), "LocalState.bVisible"));
    EXPECT_EQ(Value<bool>(Bar(), "LocalState.bDisabled"), c.scrollBarDisabled);
    EXPECT_FLOAT_EQ(Value<float>(Bar(), "ScrollBarData.fDelta"), c.delta);
    Unload();
  }
}

// The scroll bar's value follows the first item the list starts with, and every scrolling back.
TEST_F(List, TheScrollBarsValueFollowsTheFirstItemAtInitAndAfterARemoval) {
  LoadList(Starting("ListData.iFirstItem", 2));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FLOAT_EQ(Value<float>(Bar(), "ScrollBarData.fValue"), 2.0f / 3);
  Run({"remove 1"});
  EXPECT_EQ(Value<float>(Bar(), "ScrollBarData.fValue"), 0.0f);
}

// The arrows' value is a sum of float steps of a third: each step moves the window one item,
// also on the way back up, where the sums fall a hair short of the whole thirds.
TEST_F(List, EachArrowStepMovesTheWindowOneItem) {
  LoadList(FileItems(8));
  ASSERT_FALSE(HasFatalFailure());
  std::vector<Long> firsts;
  for (const char* step : {"down", "down", "down", "down", "up", "up", "up", "up"}) {
    Run({step});
    firsts.push_back(Value<Long>(Files(), "ListData.iFirstItem"));
  }
  EXPECT_THAT(firsts, ElementsAreArray({1, 2, 3, 3, 2, 1, 0, 0}));
}

// The slider dragged with the mouse: the first item follows its place on the 29-pixel track, and
// the rows are stacked anew from it. A drag past the end stops there.
TEST_F(List, DraggingTheScrollBarsSliderScrollsTheList) {
  struct Row {
    Long dy;
    Long first;
    const char* rows;
  };
  const Row rows[] = {{0, 0, "01234---"},  {10, 1, "-01234--"}, {20, 2, "--01234-"},
                      {29, 3, "---01234"}, {90, 3, "---01234"}, {-20, 0, "01234---"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dy);
    LoadList(FileItems(8));
    ASSERT_FALSE(HasFatalFailure());
    DragSlider(row.dy);
    EXPECT_EQ(Value<Long>(Files(), "ListData.iFirstItem"), row.first);
    EXPECT_EQ(Rows(), row.rows);
    Unload();
  }
}

// A whole notch of the wheel over the scroll bar steps the list one item: toward the user down the
// list, away from the user back up.
TEST_F(List, TheWheelOverTheScrollBarStepsOneItemPerNotch) {
  LoadList(FileItems(8));
  ASSERT_FALSE(HasFatalFailure());
  std::vector<Long> firsts;
  for (float notches : {-1.0f, -2.7f, 1.0f, 0.5f, 5.0f}) {
    TurnWheel(notches);
    firsts.push_back(Value<Long>(Files(), "ListData.iFirstItem"));
  }
  EXPECT_THAT(firsts, ElementsAreArray({1, 3, 2, 2, 0}));
  EXPECT_EQ(Rows(), "01234---");
}

// ---- Selection and double clicks ----

class ListSelection : public List {
protected:
  // The window's pixel in the middle of the list's row.
  void ClickRow(int row) { ClickAt(RowX(), RowY(row)); }
  void DoubleClickRow(int row) { DoubleClickAt(RowX(), RowY(row)); }

private:
  static Long RowX() { return kOwnerX + kListX + 50; }
  static Long RowY(int row) { return kOwnerY + kListY + row * kRowHeight + kRowHeight / 2; }
};

TEST_F(ListSelection, AClickedItemIsTheSelectionTheOwnerHearsOfAndReads) {
  LoadList(FileItems(8));
  ASSERT_FALSE(HasFatalFailure());
  ClickRow(2);
  EXPECT_THAT(Heard(), ElementsAreArray({"SelectionChanged Files"}));
  EXPECT_EQ(Value<Long>(Files(), "ListData.iSelectedItem"), 2);
  EXPECT_EQ(Value<Long>(Files(), "ListData.iSelectedItemID"), Id(Item(2)));

  // Scrolled by one, the first row shows the second item.
  heard.clear();
  Run({"scroll 0.5"});
  ClickRow(0);
  EXPECT_THAT(Heard(), ElementsAreArray({"SelectionChanged Files"}));
  EXPECT_EQ(Value<Long>(Files(), "ListData.iSelectedItem"), 1);
  EXPECT_FALSE(Value<bool>(Item(2), "CheckButtonData.bPressed")) << "one item at a time";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Child(Inner(), ULong(i)), Item(i)) << "the items keep their order";
}

// A double click on an item is one action: the owner hears it with the item.
TEST_F(ListSelection, ADoubleClickedItemReachesTheOwnerWithItsId) {
  LoadList(FileItems(8));
  ASSERT_FALSE(HasFatalFailure());
  DoubleClickRow(3);
  EXPECT_THAT(Heard(), ElementsAreArray({"SelectionChanged Files", "DblClicked Item3"}));
  EXPECT_TRUE(Value<bool>(Item(3), "CheckButtonData.bPressed")) << "the second press toggles nothing";
}

// The list's properties show the inner group's selection and modes, both ways.
TEST_F(ListSelection, ItsPropertiesAndTheInnerGroupsSelectionFollowEachOther) {
  LoadList(FileItems(8));
  ASSERT_FALSE(HasFatalFailure());
  Files()->SetProperty("ListData.iSelectedItem", Long{4});
  EXPECT_TRUE(Value<bool>(Item(4), "CheckButtonData.bPressed"));
  EXPECT_EQ(Value<Long>(Files(), "ListData.iSelectedItemID"), Id(Item(4)));
  EXPECT_THAT(Heard(), ElementsAreArray({"SelectionChanged Files"}));

  Files()->SetProperty("ListData.bAlwaysSelected", true);
  Item(4)->Invoke("UncheckMsg", 0);
  EXPECT_TRUE(Value<bool>(Item(4), "CheckButtonData.bPressed")) << "the group never empties now";
  Files()->SetProperty("ListData.bMultipleSelection", true);
  Item(1)->Invoke("CheckMsg", 0);
  EXPECT_TRUE(Value<bool>(Item(4), "CheckButtonData.bPressed")) << "independent check boxes now";
  EXPECT_EQ(Value<Long>(Inner(), "SelectionData.iSelectedItem"), 1);
  EXPECT_EQ(Value<Long>(Files(), "ListData.iSelectedItem"), 1);
}

// Items take the inner list's width and the list's double-click setting while they are in it.
TEST_F(List, ItemsTakeTheListsWidthAndDoubleClickSettingWhileTheyAreIn) {
  ListSpec spec;
  spec.listProperties = BoolProperty("ListData.bUseDblClick", false);
  LoadList(spec);
  ASSERT_FALSE(HasFatalFailure());
  Inner()->SetProperty("ControlSize.fHScale", 90.7f);
  Run({"add 2"});
  EXPECT_EQ(Value<Long>(Item(0), "iWidth"), 90);
  EXPECT_FALSE(Value<bool>(Item(0), "LocalState.bUseDblClick"));
  Files()->SetProperty("ListData.bUseDblClick", true);
  EXPECT_TRUE(Value<bool>(Item(0), "LocalState.bUseDblClick"));

  AutoPtr<Voxadel::IGrob> removed(Item(0));
  Run({"remove 0"});
  Files()->SetProperty("ListData.bUseDblClick", false);
  EXPECT_TRUE(Value<bool>(removed, "LocalState.bUseDblClick")) << "no longer linked";
  EXPECT_FALSE(Value<bool>(Item(1), "LocalState.bUseDblClick"));
}

// ---- A disabled list ----

// Each of its own messages does nothing: the window, the items and the owner are as they were.
TEST_F(List, ADisabledListIgnoresEachOfItsOwnMessages) {
  const std::vector<std::pair<const char*, Lines>> cases = {
      {"SelectionChanged", {}},     {"ScrollBarMove", {"scroll 1"}}, {"StartMoveMsg", {}}, {"EndMoveMsg", {}},
      {"AddItemMsg", {"new item"}}, {"RemoveItemMsg", {"item 3"}},   {"ClearListMsg", {}}, {"DblClicked", {"item 3"}}};
  for (const auto& [message, what] : cases) {
    SCOPED_TRACE(message);
    LoadList(FileItems(8));
    ASSERT_FALSE(HasFatalFailure());
    Run({"scroll 0.5"});
    heard.clear();
    Files()->SetProperty("LocalState.bDisabled", true);
    Long parameter = Id(Inner());
    const std::string detail = what.empty() ? "" : what[0];
    AutoPtr<Voxadel::IGrob> newItem;
    if (detail == "scroll 1") {
      Bar()->SetProperty("ScrollBarData.fValue", 1.0f);
      parameter = Id(Bar());
    } else if (detail == "new item") {
      manager->LoadInstance(newItem, manager->GetDefaultParent(), kCheckTextFile, "New", 0);
      parameter = Id(newItem);
    } else if (detail == "item 3") {
      parameter = Id(Item(3));
    }
    Files()->Invoke(message, parameter);
    EXPECT_EQ(Rows(), "-01234--");
    EXPECT_EQ(Value<Long>(Files(), "ListData.iFirstItem"), 1);
    EXPECT_THAT(Heard(), ElementsAreArray(Lines{}));
    Unload();
  }
}

// ---- List files lacking a part ----

TEST_F(List, AFileWithoutAPartLogsOneWarningAndTheListDoesWithoutIt) {
  struct Row {
    const char* missing;
    ListSpec list;
    const char* rows;  // after eight items are added and the list scrolled to the end
  };
  ListSpec noScrollBar;
  noScrollBar.scrollBar = false;
  ListSpec noInnerList;
  noInnerList.innerList = false;
  const Row rows[] = {{"VerticalScrollBar", noScrollBar, "01234---"}, {"List", noInnerList, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.missing);
    LoadList(row.list);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LoggedLinesWith(std::string("has no child \"") + row.missing + "\""), 1);
    EXPECT_EQ(LoggedLinesWith("\"Files\""), 1);
    Run({"add 8"});
    Files()->Invoke("ScrollBarMove", 0);
    if (Inner() != nullptr) {
      EXPECT_EQ(Rows(), row.rows);
    }
    if (Bar() != nullptr) {
      EXPECT_TRUE(Value<bool>(Bar(), "LocalState.bDisabled")) << "no items to scroll";
      EXPECT_EQ(Value<float>(Bar(), "ScrollBarData.fDelta"), -1.0f);
    }
    Run({"remove 0", "clear"});
    Files()->Invoke("SelectionChanged", 0);
    EXPECT_THAT(Heard(), ElementsAreArray({"SelectionChanged Files"}));
    Unload();
  }
}

// The list shows its properties through the inner list's: one that the inner list lacks is an
// error of the file, which then loads nothing.
TEST_F(List, AnInnerListWithoutTheTextPropertiesFailsToLoadNamingWhatIsMissing) {
  ListSpec spec;
  spec.innerProperties = LongProperty("iTextHeight", 17) + LongProperty("iTextWidth", 100);
  Write(kWindowManagerFile, WindowManagerFile(WindowManagerKind::eRouting));
  LoadWindowManager();
  ASSERT_FALSE(HasFatalFailure());
  const ULong before = wmContainer->GetNumSubGrobs();
  EXPECT_THAT(ErrorOf([&] { LoadUnder("Files", ListScene(spec)[0]); }), HasSubstr("iTextSize"));
  EXPECT_EQ(wmContainer->GetNumSubGrobs(), before);
}
