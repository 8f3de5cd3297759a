// The selection group: three check-text items in a group, clicked through the window or selected
// by a program through the group's two selection properties, as radio buttons, as radio buttons
// that never empty and as independent check boxes; what the owner hears; and a disabled group.
#include <sstream>

#include "ChoosingFixtures.h"

using namespace WexelTesting;
using ::testing::ElementsAreArray;

namespace {

// The group's modes and its starting selection.
struct GroupSpec {
  bool multiple = false;
  bool always = false;
  Long firstIndex = -1;
};

constexpr int kItems = 3;
// The group stands at (20, 20) in the owner, its items one row each.
constexpr int kGroupX = 20, kGroupY = 20;

// "Group", three items and, beside the group in the owner, "Outsider": a check-text that is no item.
std::vector<std::string> GroupScene(const GroupSpec& spec) {
  std::string items;
  for (int i = 0; i < kItems; ++i) {
    items += CheckTextItem("Item" + std::to_string(i), i, "  <P n=\"LocalState.bUseDblClick\" t=\"b\" v=\"true\"/>\n");
  }
  const std::string group = "<Grob class=\"Wexel::CPanelContainer\" name=\"Group\">\n" + std::string(kGUIComponent) +
                            "  <P n=\"p3Position\" t=\"p3\" v=\"" + std::to_string(kGroupX) + " " + std::to_string(kGroupY) +
                            " 0\"/>\n  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"100\"/>\n"
                            "  <P n=\"ControlSize.fVScale\" t=\"f\" v=\"51\"/>\n"
                            "  <Object n=\"soEventProcessor\" class=\"Wexel::CSelectionGroupEventProcessor\"/>\n" +
                            BoolProperty("SelectionData.bMultipleSelection", spec.multiple) +
                            BoolProperty("SelectionData.bAlwaysSelected", spec.always) +
                            LongProperty("SelectionData.iSelectedItem", spec.firstIndex) + ChoosingEventAttachments() +
                            "  <Sub>\n" + items + "  </Sub>\n</Grob>\n";
  return {group, CheckTextItem("Outsider", 5)};
}

}  // namespace

class SelectionGroup : public ChoosingTest {
protected:
  Voxadel::IGrob* Group() const { return Find("Group"); }
  Voxadel::IGrob* Item(int i) const { return Find("Group/Item" + std::to_string(i)); }

  // Steps:
  //   "click <i>", "dclick <i>"   the mouse on item i through the window
  //   "check <i>", "uncheck <i>"  "CheckMsg" or "UncheckMsg" on item i, as a program sends them
  //   "index <n>"                 n written to "SelectionData.iSelectedItem"
  //   "id <i>", "id outsider", "id none"
  //                               the instance id of item i, of the outsider, or 0 written to
  //                               "SelectionData.iSelectedItemID"
  //   "disable", "enable"         the group's "LocalState.bDisabled"
  void Run(const Lines& steps) {
    for (const std::string& step : steps) {
      std::istringstream words(step);
      std::string verb, what;
      words >> verb >> what;
      if (verb == "click" || verb == "dclick") {
        const Long x = kOwnerX + kGroupX + 50, y = kOwnerY + kGroupY + std::stoi(what) * kRowHeight + 8;
        verb == "click" ? ClickAt(x, y) : DoubleClickAt(x, y);
      } else if (verb == "check" || verb == "uncheck") {
        Item(std::stoi(what))->Invoke(verb == "check" ? "CheckMsg" : "UncheckMsg", 0);
      } else if (verb == "index") {
        Group()->SetProperty("SelectionData.iSelectedItem", Long(std::stoi(what)));
      } else if (verb == "id") {
        const Long id = what == "none" ? 0 : what == "outsider" ? Id(Find("Outsider")) : Id(Item(std::stoi(what)));
        Group()->SetProperty("SelectionData.iSelectedItemID", id);
      } else if (verb == "disable" || verb == "enable") {
        Group()->SetProperty("LocalState.bDisabled", verb == "disable");
      } else {
        FAIL() << "unknown step " << step;
      }
    }
  }

  // "x" for a checked item, "." for one that is not, in item order.
  std::string Checked() const {
    std::string marks;
    for (int i = 0; i < kItems; ++i) marks += Value<bool>(Item(i), "CheckButtonData.bPressed") ? "x" : ".";
    return marks;
  }
};

namespace {

struct GroupCase {
  const char* what;
  GroupSpec group;
  Lines steps;
  const char* checked;
  Long index;  // the id is that item's, or 0 with no index
  Lines heard;
};

const Lines kChanged = {"SelectionChanged Group", "OnSelectionChanged Group"};
const Lines kChangedTwice = Join({kChanged, kChanged});
const GroupSpec kRadio{};
const GroupSpec kAlways{false, true};
const GroupSpec kMultiple{true, false};

const GroupCase kGroupCases[] = {
    // Radio buttons.
    {"a click checks the item", kRadio, {"click 1"}, ".x.", 1, kChanged},
    {"a click on another item unchecks the first; its unchecking is no change of its own", kRadio, {"click 0", "click 2"},
     "..x", 2, kChangedTwice},
    {"a click on the checked item empties the selection", kRadio, {"click 1", "click 1"}, "...", -1, kChangedTwice},
    {"a double click reaches the owner with the item", kRadio, {"dclick 2"}, "..x", 2,
     Join({kChanged, {"DblClicked Item2", "OnDoubleClickedItem Item2"}})},
    // Radio buttons that never empty.
    {"always selected: a click on the checked item checks it again and still reports", kAlways, {"click 1", "click 1"},
     ".x.", 1, kChangedTwice},
    {"always selected: a program's unchecking checks it again", kAlways, {"click 2", "uncheck 2"}, "..x", 2,
     kChangedTwice},
    // Independent check boxes.
    {"multiple: checking leaves the others checked", kMultiple, {"click 0", "click 2"}, "x.x", 2, kChangedTwice},
    {"multiple: unchecking any item empties the selection, though others are checked", kMultiple,
     {"click 0", "click 2", "click 0"}, "..x", -1, Join({kChangedTwice, kChanged})},
    // Selected by a program.
    {"an index written checks that item", kRadio, {"index 2"}, "..x", 2, kChanged},
    {"an index written for the checked item changes nothing", kRadio, {"click 2", "index 2"}, "..x", 2, kChanged},
    {"7 written to a group of 3 unchecks all", kRadio, {"click 1", "index 7"}, "...", -1, kChangedTwice},
    {"7 written to a group of 3 that never empties selects the first", kAlways, {"click 1", "index 7"}, "x..", 0,
     kChangedTwice},
    {"-1 written unchecks all", kMultiple, {"click 0", "click 1", "index -1"}, "...", -1,
     Join({kChangedTwice, kChanged})},
    {"an item's id written checks it", kRadio, {"id 1"}, ".x.", 1, kChanged},
    {"the id of a grob that is not an item unchecks all, as 0 does", kRadio, {"click 1", "id outsider"}, "...", -1,
     kChangedTwice},
    {"0 written as the id unchecks all", kRadio, {"click 1", "id none"}, "...", -1, kChangedTwice},
    {"the id of a grob that is not an item, in a group that never empties, selects the first", kAlways,
     {"click 2", "id outsider"}, "x..", 0, kChangedTwice},
    {"a file's starting index is taken as the selection, with no item checked",
     {false, false, 1}, {}, "...", 1, {}},
    // A disabled group.
    {"a click does not reach an item of a disabled group", kRadio, {"disable", "click 1"}, "...", -1, {}},
    {"a disabled group ignores its items, which still toggle", kRadio, {"click 0", "disable", "check 1", "uncheck 0"},
     ".x.", 0, kChanged},
    {"enabled again, the group takes the next click", kRadio, {"disable", "check 1", "enable", "click 2"}, "..x", 2,
     kChanged},
};

}  // namespace

TEST_F(SelectionGroup, ClicksAndWrittenSelectionsCheckUncheckAndReportAsTheModeSays) {
  for (const GroupCase& c : kGroupCases) {
    SCOPED_TRACE(c.what);
    LoadOwner(GroupScene(c.group));
    ASSERT_FALSE(HasFatalFailure());
    Run(c.steps);
    EXPECT_EQ(Checked(), c.checked);
    EXPECT_EQ(Value<Long>(Group(), "SelectionData.iSelectedItem"), c.index);
    EXPECT_EQ(Value<Long>(Group(), "SelectionData.iSelectedItemID"), c.index >= 0 ? Id(Item(int(c.index))) : 0);
    EXPECT_THAT(Heard(), ElementsAreArray(c.heard));
    Unload();
  }
}

// The focus passes up through the group without moving the clicked item to the end of its
// container, where the index would name another item.
TEST_F(SelectionGroup, AClickedItemTakesTheFocusAndKeepsItsPlace) {
  LoadOwner(GroupScene({}));
  ASSERT_FALSE(HasFatalFailure());
  Run({"click 0"});
  EXPECT_TRUE(Value<bool>(Item(0), "LocalState.bSelected"));
  EXPECT_TRUE(Value<bool>(Group(), "LocalState.bSelected"));
  for (int i = 0; i < kItems; ++i) EXPECT_EQ(Child(Group(), ULong(i)), Item(i)) << i;
  Run({"click 1"});
  EXPECT_EQ(Value<Long>(Group(), "SelectionData.iSelectedItem"), 1);
}

// An item added to a loaded group is heard as those of the file are; one taken out is no longer,
// though it lives on and toggles elsewhere.
TEST_F(SelectionGroup, ItemsAddedLaterJoinAndItemsTakenOutLeave) {
  LoadOwner(GroupScene({}));
  ASSERT_FALSE(HasFatalFailure());
  AutoPtr<Voxadel::IGrob> added;
  manager->LoadInstance(added, Group()->GetInstanceID(), kCheckTextFile, "Added", 0);
  ASSERT_NE(added, nullptr);
  added->Invoke("CheckMsg", 0);
  EXPECT_EQ(Value<Long>(Group(), "SelectionData.iSelectedItem"), 3);
  EXPECT_EQ(Value<Long>(Group(), "SelectionData.iSelectedItemID"), Id(added));

  AutoPtr<Voxadel::IGrob> taken(Item(1));
  ContainerOf(Group())->RemoveSubGrob(taken);
  ContainerOf(owner)->AddSubGrob(taken);
  heard.clear();
  taken->Invoke("CheckMsg", 0);
  EXPECT_TRUE(Value<bool>(taken, "CheckButtonData.bPressed"));
  EXPECT_TRUE(Value<bool>(added, "CheckButtonData.bPressed")) << "the group's items are left alone";
  EXPECT_THAT(Heard(), ElementsAreArray(Lines{}));

  Run({"click 2"});
  EXPECT_EQ(Value<Long>(Group(), "SelectionData.iSelectedItem"), 1) << "item 2's place now";
  EXPECT_FALSE(Value<bool>(added, "CheckButtonData.bPressed"));
  EXPECT_THAT(Heard(), ElementsAreArray(kChanged));
}
