// The tree view and its items on their shipped files, driven as the GUI drives them: item messages
// filled in a grob of the item-message template and invoked by name on the tree, paints through
// the window manager's frame, clicks through the window layer.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "BehaviourTestSupport.h"
#include "GUIQuadGrobs.h"
#include "HeldWidgetTest.h"
#include "Platform/HostileDesktopFonts.h"
#include "Wexel/IGUIContainer.h"

using namespace WexelTesting;
using Varnoth::Platform::Testing::RunUnderHostileDesktopFonts;
using Varnoth::Platform::Testing::UnderHostileDesktopFonts;
using Varnoth::Voxadel::IGrob;

namespace {

// The fields of an item message; 0 and "" are "not given".
struct ItemMessage {
  Long itemId = 0;
  Long itemData = 0;
  std::string itemText{};
  Long parentId = 0;
  Long parentData = 0;
  std::string parentText{};
};

// Where a child run under another desktop's fonts writes the frame it drew.
constexpr const char* kFrameFile = "VARNOTH_TEST_FRAME_FILE";

Long IdOf(IGrob* grob) { return grob != nullptr ? static_cast<Long>(grob->GetInstanceID()) : 0; }

class TreeTest : public HeldWidgetTest {
protected:
  void SetUp() override {
    HeldWidgetTest::SetUp();
    if (HasFatalFailure()) return;
    tree = PlaceWidget("TreeView.Grob.qxx", "Tree", 100, 50);
    ASSERT_NE(tree, nullptr);
  }
  void TearDown() override {
    Remove(tree);
    HeldWidgetTest::TearDown();
  }

  // The message grob, filled, after the tree took it.
  AutoPtr<IGrob> Send(const char* message, const ItemMessage& fields) {
    AutoPtr<IGrob> grob;
    manager->CreateFromTemplate(grob, 0, "ItemMessageGrob.GrobTemplate.qxx", "");
    EXPECT_NE(grob, nullptr);
    if (grob == nullptr) return grob;
    grob->SetProperty("iItemGrobID", fields.itemId);
    grob->SetProperty("iItemData", fields.itemData);
    grob->SetProperty("sItemText", fields.itemText.c_str());
    grob->SetProperty("iParentID", fields.parentId);
    grob->SetProperty("iParentData", fields.parentData);
    grob->SetProperty("sParentText", fields.parentText.c_str());
    tree->Invoke(message, IdOf(grob));
    return grob;
  }
  // A new item under `parent` (the tree when null), as "AddItem" made it.
  IGrob* Add(const std::string& text, Long data = 0, IGrob* parent = nullptr) {
    AutoPtr<IGrob> message = Send("AddItem", {.itemData = data, .itemText = text, .parentId = IdOf(parent)});
    return manager->GetGrobByInstanceID(static_cast<ULong>(Value<Long>(message, "iItemGrobID")));
  }

  // The names of the grob's sub-grobs that are items (neither its toggle nor its linked grob).
  static std::vector<std::string> ItemsOf(IGrob* grob) {
    std::vector<std::string> names;
    auto* container = As<Voxadel::IGrobContainer>(grob);
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      const std::string name = container->GetSubGrob(i)->GetInstanceName();
      if (name != "TreeLink" && name != "LinkedGrob") names.push_back(name);
    }
    return names;
  }
  static IGrob* Part(IGrob* item, const char* name) {
    auto* container = As<Voxadel::IGrobContainer>(item);
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      if (container->GetSubGrob(i)->GetInstanceName() == name) return container->GetSubGrob(i);
    }
    return nullptr;
  }

  // A panel of the given size that is no item, in the holder until a message moves it.
  IGrob* Plain(const std::string& name, float width, float height) {
    AutoPtr<IGrob> grob = LoadIntoHolder(Panel(name, {}, "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"" + Floats({width}) +
                                                        "\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"" +
                                                        Floats({height}) + "\"/>\n"));
    EXPECT_NE(grob, nullptr);
    return grob;
  }
  // The grob moved under `parent` (the tree when null), last.
  void MoveUnder(IGrob* grob, IGrob* parent) { Send("MoveItem", {.itemId = IdOf(grob), .parentId = IdOf(parent)}); }

  // The tree's parent, listening for "SelectionChanged".
  CMessageLog& ListenToSelection() {
    owner = Make<CMessageLog>(std::vector<std::string>{"SelectionChanged"});
    holder->AddProcessor(owner);
    return *owner;
  }
  Long Checked() { return Value<Long>(tree, "TreeViewData.iCheckedItem"); }
  static bool Expanded(IGrob* item) { return Value<bool>(item, "TreeItemData.bExpanded"); }
  static std::string PositionOf(IGrob* grob) {
    const auto place = Value<Math::CPoint3f>(grob, "p3Position");
    return Floats({place.x, place.y, place.z});
  }
  // A click on the middle of the item's linked text, where the last frame drew it.
  void ClickText(IGrob* item) { ClickPart(item, "LinkedGrob", 30, 9); }
  void ClickToggle(IGrob* item) { ClickPart(item, "TreeLink", 8, 8); }
  void ClickPart(IGrob* item, const char* part, float dx, float dy) {
    Math::CPoint3f at{};
    As<Wexel::IGUIContainer>(item)->GetContentsPosition(at);
    const auto place = Value<Math::CPoint3f>(Part(item, part), "p3Position");
    Click(static_cast<Long>(at.x + place.x + dx), static_cast<Long>(at.y + place.y + dy));
  }

  AutoPtr<IGrob> tree;
  AutoPtr<CMessageLog> owner;
};

// ---- Adding ----

// A new item is loaded from the item file under the parent the message names (by id, data or
// text), or under the tree when it names none or none matches; the message gets the new item's
// id and the parent used, and the item's text shows in its linked grob.
TEST_F(TreeTest, AddItemMakesTheItemUnderTheParentTheMessageNames) {
  struct Case {
    const char* what;
    ItemMessage parent;  // only the parent's fields
    bool underParent;
  };
  const Case cases[] = {
      {"no parent", {}, false},
      {"the parent's id", {.parentId = -1}, true},
      {"the parent's data", {.parentData = 7}, true},
      {"the parent's text", {.parentText = "Folder"}, true},
      {"data no item has", {.parentData = 99}, false},
      {"the tree's own id", {.parentId = -2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->Invoke("ClearMsg", 0);
    IGrob* folder = Add("Folder", 7);
    ASSERT_NE(folder, nullptr);
    ItemMessage fields = c.parent;
    if (fields.parentId == -1) fields.parentId = IdOf(folder);
    if (fields.parentId == -2) fields.parentId = IdOf(tree);
    fields.itemText = "Leaf";
    fields.itemData = 12;
    AutoPtr<IGrob> message = Send("AddItem", fields);
    IGrob* leaf = manager->GetGrobByInstanceID(static_cast<ULong>(Value<Long>(message, "iItemGrobID")));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->GetInstanceName(), "Leaf");
    EXPECT_EQ(Value<Long>(leaf, "TreeItemData.iItemData"), 12);
    EXPECT_EQ(Value<std::string>(leaf, "TreeItemData.sItemText"), "Leaf");
    EXPECT_EQ(Value<std::string>(Part(leaf, "LinkedGrob"), "sText"), "Leaf");
    if (c.underParent) {
      EXPECT_THAT(ItemsOf(tree), ::testing::ElementsAre("Folder"));
      EXPECT_THAT(ItemsOf(folder), ::testing::ElementsAre("Leaf"));
      EXPECT_EQ(Value<Long>(message, "iParentID"), IdOf(folder));
      EXPECT_EQ(Value<Long>(message, "iParentData"), 7);
      EXPECT_EQ(Value<std::string>(message, "sParentText"), "Folder");
    } else {
      EXPECT_THAT(ItemsOf(tree), ::testing::ElementsAre("Folder", "Leaf"));
      EXPECT_THAT(ItemsOf(folder), ::testing::IsEmpty());
      EXPECT_EQ(Value<Long>(message, "iParentID"), IdOf(tree));
      EXPECT_EQ(Value<Long>(message, "iParentData"), 0);
      EXPECT_EQ(Value<std::string>(message, "sParentText"), "");
    }
  }
}

// An existing grob's id puts that grob at the top level, whatever parent is named; the message
// keeps its id and still gets the parent's fields. An id that names no grob, the tree or a grob
// that holds the tree adds nothing.
TEST_F(TreeTest, AddItemWithAnExistingGrobsIdTakesThatGrobToTheTopLevel) {
  IGrob* folder = Add("Folder", 7);
  IGrob* inner = Add("Inner", 0, folder);
  ASSERT_NE(inner, nullptr);
  AutoPtr<IGrob> message = Send("AddItem", {.itemId = IdOf(inner), .parentId = IdOf(folder)});
  EXPECT_THAT(ItemsOf(tree), ::testing::ElementsAre("Folder", "Inner"));
  EXPECT_THAT(ItemsOf(folder), ::testing::IsEmpty());
  EXPECT_EQ(Value<Long>(message, "iItemGrobID"), IdOf(inner));
  EXPECT_EQ(Value<Long>(message, "iParentID"), IdOf(folder));
  EXPECT_EQ(Value<Long>(message, "iParentData"), 7);
  EXPECT_EQ(Value<std::string>(message, "sParentText"), "Folder");

  message = Send("AddItem", {.itemId = 999999});
  EXPECT_EQ(Value<Long>(message, "iItemGrobID"), 999999);
  EXPECT_THAT(ItemsOf(tree), ::testing::ElementsAre("Folder", "Inner"));
  // Nor can the tree take itself or what holds it.
  for (IGrob* holding : {tree.Get(), holder.Get()}) {
    EXPECT_EQ(ErrorOf([&] { Send("AddItem", {.itemId = IdOf(holding)}); }), "<no error>") << holding->GetInstanceName();
    EXPECT_EQ(As<IGrob>(tree->GetParent()), holder.Get());
  }
}

// "SetLinkedGrob" puts the grob in the row right of the toggle in place of the text, which leaves.
TEST_F(TreeTest, SetLinkedGrobReplacesTheRowsGrobRightOfTheToggle) {
  IGrob* item = Add("Item");
  AutoPtr<IGrob> view = LoadIntoHolder(Widget("View", "  <P n=\"fWidth\" t=\"f\" v=\"50\"/><P n=\"fHeight\" t=\"f\" v=\"30\"/>\n"));
  ASSERT_NE(view, nullptr);
  IGrob* text = Part(item, "LinkedGrob");
  item->Invoke("SetLinkedGrob", IdOf(view));
  EXPECT_EQ(As<IGrob>(view->GetParent()), item);
  EXPECT_EQ(text->GetParent(), nullptr);
  EXPECT_EQ(Value<Math::CPoint3f>(view, "p3Position"), (Math::CPoint3f{16, 0, 0}));
}

// ---- Finding items ----

// Items are found by id, else by data, else by text (exactly), depth first with a grob before
// what it holds: the nested "Dup" comes before the later top-level one.
TEST_F(TreeTest, ItemsAreFoundByIdDataOrTextInPreOrder) {
  IGrob* first = Add("First", 1);
  IGrob* nested = Add("Dup", 3, first);
  IGrob* second = Add("Dup", 3);
  struct Case {
    const char* what;
    ItemMessage names;
    IGrob* found;
  };
  const Case cases[] = {
      {"data", {.itemData = 3}, nested},
      {"text", {.itemText = "Dup"}, nested},
      {"id before data and text", {.itemId = IdOf(second), .itemData = 1, .itemText = "First"}, second},
      {"data before text", {.itemData = 1, .itemText = "Dup"}, first},
      {"text of another case", {.itemText = "dup"}, nullptr},
      {"the linked text's own text", {.itemText = "Item"}, nullptr},
      {"nothing given", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->Invoke("AllCollapsed", 0);
    Send("ExpandItem", c.names);
    for (IGrob* item : {first, nested, second}) EXPECT_EQ(Expanded(item), item == c.found) << item->GetInstanceName();
  }
}

// ---- Checking ----

// One item is checked at a time: checking another unchecks the first, and the parent hears of each
// change once; the checked item checked once more stays checked; unchecking the checked item
// clears the record. "SelectItem" checks as a click does.
TEST_F(TreeTest, OneItemIsCheckedAtATimeAndTheParentHearsOfEachChange) {
  CMessageLog& parent = ListenToSelection();
  IGrob* a = Add("A");
  IGrob* b = Add("B");
  DrawFrame();
  const std::string changed = "SelectionChanged " + std::to_string(IdOf(tree));
  struct Step {
    const char* what;
    std::function<void()> act;
    IGrob* checked;
    std::size_t heard;
  };
  const Step steps[] = {
      {"click A", [&] { ClickText(a); }, a, 1},
      {"A checked once more", [&] { tree->Invoke("Checked", IdOf(a)); }, a, 2},
      {"click B", [&] { ClickText(b); }, b, 3},
      {"select A", [&] { Send("SelectItem", {.itemText = "A"}); }, a, 4},
      {"click A again", [&] { ClickText(a); }, nullptr, 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(Checked(), IdOf(step.checked));
    EXPECT_EQ(Value<bool>(Part(a, "LinkedGrob"), "CheckButtonData.bPressed"), step.checked == a);
    EXPECT_EQ(Value<bool>(Part(b, "LinkedGrob"), "CheckButtonData.bPressed"), step.checked == b);
    EXPECT_EQ(parent.heard, std::vector<std::string>(step.heard, changed));
  }
  // Taking the focus brings no row to the front: the items keep the order they were added in.
  EXPECT_THAT(ItemsOf(tree), ::testing::ElementsAre("A", "B"));
}

// "ClearMsg" takes every item away and leaves the checked item's id as it was.
TEST_F(TreeTest, ClearMsgRemovesTheItemsAndKeepsTheCheckedId) {
  IGrob* a = Add("A");
  Add("B", 0, a);
  Send("SelectItem", {.itemText = "A"});
  ASSERT_EQ(Checked(), IdOf(a));
  const Long checked = IdOf(a);
  tree->Invoke("ClearMsg", 0);
  EXPECT_THAT(ItemsOf(tree), ::testing::IsEmpty());
  EXPECT_EQ(Checked(), checked);
  // The next check finds the old item gone and simply records the new one.
  IGrob* c = Add("C");
  Send("SelectItem", {.itemText = "C"});
  EXPECT_EQ(Checked(), IdOf(c));
}

// A check of an item's toggle only expands it; a check of a nested item's text reaches the tree
// with the nested item's id.
TEST_F(TreeTest, ATogglesCheckSendsNothingUpAndANestedCheckNamesTheNestedItem) {
  CMessageLog& parent = ListenToSelection();
  IGrob* top = Add("Top");
  IGrob* middle = Add("Middle", 0, top);
  IGrob* leaf = Add("Leaf", 0, middle);
  DrawFrame();
  ClickToggle(top);
  EXPECT_TRUE(Expanded(top));
  EXPECT_EQ(Checked(), 0);
  EXPECT_THAT(parent.heard, ::testing::IsEmpty());
  DrawFrame();
  ClickToggle(middle);
  DrawFrame();
  ClickText(leaf);
  EXPECT_EQ(Checked(), IdOf(leaf));
  EXPECT_EQ(parent.heard, std::vector<std::string>{"SelectionChanged " + std::to_string(IdOf(tree))});
}

// ---- Moving and removing ----

// An item moves under the parent the message names, or to the top level when it names none, and
// always goes last; a parent that lies in the item itself can't take it, and the item stays.
TEST_F(TreeTest, MoveItemPutsTheItemLastUnderItsNewParent) {
  struct Case {
    const char* what;
    const char* item;
    const char* parent;  // by text; "" for none
    std::vector<std::string> top, underA, underB;
  };
  const Case cases[] = {
      {"to another item", "A1", "B", {"A", "B"}, {"A2"}, {"A1"}},
      {"to the top level", "A1", "", {"A", "B", "A1"}, {"A2"}, {}},
      {"onto its own parent", "A1", "A", {"A", "B"}, {"A2", "A1"}, {}},
      {"into its own child", "A", "A2", {"A", "B"}, {"A1", "A2"}, {}},
      {"onto itself", "A", "A", {"A", "B"}, {"A1", "A2"}, {}},
      {"an item no one has", "Z", "B", {"A", "B"}, {"A1", "A2"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->Invoke("ClearMsg", 0);
    IGrob* a = Add("A");
    IGrob* b = Add("B");
    Add("A1", 0, a);
    Add("A2", 0, a);
    EXPECT_EQ(ErrorOf([&] { Send("MoveItem", {.itemText = c.item, .parentText = c.parent}); }), "<no error>");
    EXPECT_EQ(ItemsOf(tree), c.top);
    EXPECT_EQ(ItemsOf(a), c.underA);
    EXPECT_EQ(ItemsOf(b), c.underB);
  }
}

// "RemoveItem" takes the item out of whatever holds it, with all it holds; the tree and what holds
// it stay.
TEST_F(TreeTest, RemoveItemTakesTheItemOutOfItsParent) {
  IGrob* a = Add("A");
  Add("A1", 0, a);
  Add("A2", 0, a);
  Send("RemoveItem", {.itemText = "A1"});
  EXPECT_THAT(ItemsOf(a), ::testing::ElementsAre("A2"));
  for (IGrob* holding : {tree.Get(), holder.Get()}) {
    Send("RemoveItem", {.itemId = IdOf(holding)});
    EXPECT_EQ(As<IGrob>(tree->GetParent()), holder.Get());
    EXPECT_EQ(As<IGrob>(holder->GetParent()), windowManagerGrob.Get());
  }
  Send("RemoveItem", {.itemData = 0, .itemText = "A"});
  EXPECT_THAT(ItemsOf(tree), ::testing::IsEmpty());
}

// A message whose parameter names no grob, or a message grob that names no item, changes nothing.
TEST_F(TreeTest, MessagesNamingNothingChangeNothing) {
  IGrob* a = Add("A");
  Add("A1", 0, a);
  Send("SelectItem", {.itemText = "A"});
  const Long checked = Checked();
  for (const char* message : {"AddItem", "RemoveItem", "ExpandItem", "CollapseItem", "MoveItem", "AllExpanded",
                              "AllCollapsed", "SelectItem", "Checked"}) {
    for (Long parameter : {Long{0}, Long{-1}, Long{999999}}) {
      EXPECT_EQ(ErrorOf([&] { tree->Invoke(message, parameter); }), "<no error>") << message << " " << parameter;
    }
    const std::string name = message;
    if (name != "AddItem" && name != "Checked") Send(message, {.itemText = "Nobody"});
  }
  EXPECT_THAT(ItemsOf(tree), ::testing::ElementsAre("A"));
  EXPECT_THAT(ItemsOf(a), ::testing::ElementsAre("A1"));
  EXPECT_EQ(Checked(), checked);
}

// ---- Layout ----

// The tree stacks whatever it holds from its top, each grob under the one before.
TEST_F(TreeTest, ThePaintStacksTheTopLevelGrobsFromTheTop) {
  const std::pair<const char*, float> grobs[] = {{"Ten", 10}, {"Thirty", 30}, {"Twenty", 20}};
  for (const auto& [name, height] : grobs) MoveUnder(Plain(name, 50, height), nullptr);
  DrawFrame();
  EXPECT_EQ(PositionOf(Part(tree, "Ten")), Floats({0, 0, 0}));
  EXPECT_EQ(PositionOf(Part(tree, "Thirty")), Floats({0, 10, 0}));
  EXPECT_EQ(PositionOf(Part(tree, "Twenty")), Floats({0, 40, 0}));
}

// The item's row is its 16 x 16 toggle and its 80 x 18 text; expanded, its children stand under
// the row, 20 in, and the item is as wide as the widest of row and children plus 20; collapsed,
// they are put aside and hidden; the toggle only works when there are children.
TEST_F(TreeTest, AnItemLaysOutItsRowAndItsChildrenWhenPainted) {
  struct Case {
    const char* what;
    int children;
    bool expanded;
    std::vector<std::string> places;
    bool visible;
    float height, width;
    bool toggleDisabled;
  };
  const Case cases[] = {
      {"expanded", 2, true, {Floats({20, 18, 0}), Floats({20, 36, 0})}, true, 54, 140, false},
      {"collapsed", 2, false, {Floats({-50, -50, 0}), Floats({-50, -50, 0})}, false, 18, 116, false},
      {"without children", 0, true, {}, true, 18, 116, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->Invoke("ClearMsg", 0);
    IGrob* item = Add("Item");
    std::vector<IGrob*> children;
    const float widths[] = {60, 120};
    for (int i = 0; i < c.children; ++i) {
      children.push_back(Plain("Child" + std::to_string(i), widths[i], 18));
      MoveUnder(children.back(), item);
    }
    Send(c.expanded ? "ExpandItem" : "CollapseItem", {.itemText = "Item"});
    DrawFrame();
    EXPECT_EQ(PositionOf(Part(item, "TreeLink")), Floats({0, 0, 0}));
    EXPECT_EQ(PositionOf(Part(item, "LinkedGrob")), Floats({16, 0, 0}));
    for (std::size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(PositionOf(children[i]), c.places[i]) << i;
      EXPECT_EQ(Value<bool>(children[i], "LocalState.bVisible"), c.visible) << i;
    }
    EXPECT_EQ(Value<float>(item, "ControlSize.fVScale"), c.height);
    EXPECT_EQ(Value<float>(item, "ControlSize.fHScale"), c.width);
    EXPECT_EQ(Value<bool>(Part(item, "TreeLink"), "LocalState.bDisabled"), c.toggleDisabled);
  }
}

// A click on the toggle expands the item, and the next frame shows its children under it and the
// items below moved down; a second click collapses it again.
TEST_F(TreeTest, AClickOnTheToggleExpandsTheItemInTheNextFrame) {
  IGrob* top = Add("Top");
  IGrob* child = Add("Child", 0, top);
  IGrob* below = Add("Below");
  DrawFrame();
  EXPECT_FALSE(Value<bool>(child, "LocalState.bVisible"));
  EXPECT_EQ(PositionOf(below), Floats({0, 18, 0}));
  ClickToggle(top);
  EXPECT_TRUE(Expanded(top));
  DrawFrame();
  EXPECT_TRUE(Value<bool>(child, "LocalState.bVisible"));
  EXPECT_EQ(PositionOf(child), Floats({20, 18, 0}));
  EXPECT_EQ(PositionOf(below), Floats({0, 36, 0}));
  ClickToggle(top);
  EXPECT_FALSE(Expanded(top));
  DrawFrame();
  EXPECT_EQ(PositionOf(below), Floats({0, 18, 0}));
}

// The shipped files as the first frame draws them: the tree's dark ground, each row's toggle in the
// face of its state (pressed while expanded, at rest while collapsed, disabled without children)
// and the row's text in white right of it.
TEST_F(TreeTest, TheFirstFrameShowsEachTogglesStateAndTheRowsText) {
  struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
  };
  const Rgb kGround{24, 32, 48}, kHolder{51, 51, 51}, kAtRest{40, 80, 200}, kPressed{150, 30, 90},
      kDisabled{80, 80, 80}, kWhite{255, 255, 255};
  IGrob* open = Add("Open");
  Add("Inside", 0, open);
  IGrob* closed = Add("Closed");
  Add("Hidden", 0, closed);
  Send("ExpandItem", {.itemText = "Open"});
  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("TreeView.png");
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = frame.Pixel(x, y);
    return Rgb{p[0], p[1], p[2]};
  };
  // The tree stands at (100, 50), 200 x 240; rows are 18 high, toggles 16 x 16.
  const std::tuple<const char*, int, int, Rgb> points[] = {
      {"Open's toggle", 108, 58, kPressed},       {"Inside's toggle", 128, 76, kDisabled},
      {"Closed's toggle", 108, 94, kAtRest},      {"the ground under the rows", 200, 200, kGround},
      {"left of the tree", 99, 58, kHolder},      {"below the tree", 200, 290, kHolder},
  };
  for (const auto& [what, x, y, colour] : points) {
    const Rgb seen = at(x, y);
    EXPECT_TRUE(seen == colour) << what << ": " << seen.r << " " << seen.g << " " << seen.b;
  }
  const auto whiteIn = [&](int left, int top) {
    int count = 0;
    for (int y = top; y < top + 18; ++y) {
      for (int x = left; x < left + 80; ++x) count += at(x, y) == kWhite ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(whiteIn(116, 50), 0) << "Open's text";
  EXPECT_GT(whiteIn(136, 68), 0) << "Inside's text";
  EXPECT_GT(whiteIn(116, 86), 0) << "Closed's text";
  EXPECT_EQ(whiteIn(116, 104), 0) << "nothing under the last row";
}

// The rows' text, in the data's faces ("Arial"), is drawn the same whatever fonts the desktop has:
// under the machine's own font configuration and under one that aliases those faces to DejaVu
// Serif, the same pixels.
TEST_F(TreeTest, TheRowsTextLooksTheSameWhateverFontsTheDesktopHas) {
  IGrob* open = Add("Open");
  Add("Inside", 0, open);
  Add("Closed");
  Send("ExpandItem", {.itemText = "Open"});
  DrawFrame();
  const bool hostile = UnderHostileDesktopFonts();
  const Render::CFrameImage frame = ReadFrame(hostile ? "TreeViewOnAnotherDesktop.png" : "TreeViewOnThisDesktop.png");
  const std::filesystem::path otherFrame = root / "OtherDesktopFrame.rgba";
  if (hostile) {
    ASSERT_NE(std::getenv(kFrameFile), nullptr);
    std::ofstream(std::getenv(kFrameFile), std::ios::binary)
        .write(reinterpret_cast<const char*>(frame.rgba.data()), static_cast<std::streamsize>(frame.rgba.size()));
    return;
  }
  RunUnderHostileDesktopFonts({{kFrameFile, otherFrame.string()}});
  std::ifstream file(otherFrame, std::ios::binary);
  const std::vector<std::uint8_t> other{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_EQ(other.size(), frame.rgba.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < other.size(); i += 4) {
    differing += std::equal(&other[i], &other[i] + 4, &frame.rgba[i]) ? 0 : 1;
  }
  EXPECT_EQ(differing, 0u) << "pixels drawn otherwise under the other desktop's fonts";
}

// ---- Expanding ----

// "ShowItem" expands every ancestor item up to the tree, not the item itself.
TEST_F(TreeTest, ShowItemExpandsTheAncestorsOnly) {
  IGrob* top = Add("Top");
  IGrob* middle = Add("Middle", 0, top);
  IGrob* leaf = Add("Leaf", 0, middle);
  Add("Deeper", 0, leaf);
  IGrob* other = Add("Other");
  leaf->Invoke("ShowItem", 0);
  EXPECT_TRUE(Expanded(top));
  EXPECT_TRUE(Expanded(middle));
  EXPECT_FALSE(Expanded(leaf));
  EXPECT_FALSE(Expanded(other));
}

// "AllExpanded" and "AllCollapsed" reach the named item's whole subtree, or every item's when the
// message names none.
TEST_F(TreeTest, AllExpandedAndAllCollapsedReachAWholeSubtree) {
  IGrob* top = Add("Top");
  IGrob* middle = Add("Middle", 0, top);
  IGrob* leaf = Add("Leaf", 0, middle);
  IGrob* other = Add("Other");
  const std::vector<IGrob*> all{top, middle, leaf, other};
  const auto expanded = [&] {
    std::vector<bool> flags;
    for (IGrob* item : all) flags.push_back(Expanded(item));
    return flags;
  };
  Send("AllExpanded", {});
  EXPECT_EQ(expanded(), (std::vector<bool>{true, true, true, true}));
  Send("AllCollapsed", {.itemText = "Middle"});
  EXPECT_EQ(expanded(), (std::vector<bool>{true, false, false, true}));
  Send("AllExpanded", {.itemData = 0, .itemText = "Leaf"});
  EXPECT_EQ(expanded(), (std::vector<bool>{true, false, true, true}));
  Send("AllCollapsed", {});
  EXPECT_EQ(expanded(), (std::vector<bool>{false, false, false, false}));
}

// ---- An item file without its parts ----

// An item without its text or its toggle does without it, with one warning at Init for each part;
// every message still works or does nothing, and the layout counts the missing part as empty. An
// item that has lost its parent takes the focus without passing it on.
TEST_F(TreeTest, AnItemWithoutItsPartsWarnsOnceForEachAndDoesWithout) {
  Write("Dat/Scene/BareItem.Grob.qxx", Panel("Bare", {}, "", "Wexel::CTreeItemEventProcessor"));
  tree->SetProperty("TreeViewData.sTreeItemGrobFile", "Dat/Scene/BareItem.Grob.qxx");
  IGrob* bare = Add("");
  ASSERT_NE(bare, nullptr);
  for (const char* part : {"LinkedGrob", "TreeLink"}) {
    EXPECT_EQ(WarningsNaming(std::string("\"Bare\" has no child \"") + part + "\""), 1) << part;
  }
  IGrob* child = Plain("Child", 60, 18);
  MoveUnder(child, bare);
  IGrob* view = Plain("View", 50, 30);
  EXPECT_EQ(ErrorOf([&] {
              for (const char* message : {"ExpandMsg", "CheckMsg", "UncheckMsg", "ShowItem", "AllCollapsed", "AllExpanded"}) {
                bare->Invoke(message, -1);
              }
              Send("SelectItem", {.itemId = IdOf(bare)});
              DrawFrame();
            }),
            "<no error>");
  EXPECT_EQ(PositionOf(child), Floats({20, 0, 0}));
  EXPECT_EQ(Value<float>(bare, "ControlSize.fVScale"), 18);
  bare->Invoke("SetLinkedGrob", IdOf(view));
  EXPECT_EQ(As<IGrob>(view->GetParent()), bare);
  EXPECT_EQ(PositionOf(view), Floats({0, 0, 0}));

  AutoPtr<IGrob> alone(bare);
  tree->GetParent()->RemoveSubGrob(tree);
  As<Voxadel::IGrobContainer>(tree)->RemoveSubGrob(alone);
  EXPECT_EQ(ErrorOf([&] { alone->Invoke("GetFocusMsg", IdOf(child)); }), "<no error>");
  EXPECT_TRUE(Value<bool>(alone, "LocalState.bSelected"));
}

}  // namespace
