// The tree view and its items on their shipped files, driven as the GUI drives them: item messages
// filled in a grob of the item-message template and invoked by name on the tree, paints through
// the window manager's frame, clicks through the window layer.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "BehaviourTestSupport.h"
#include "HeldWidgetTest.h"

using namespace WexelTesting;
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

  AutoPtr<IGrob> tree;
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
// keeps its id and still gets the parent's fields. An id that names no grob adds nothing.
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

}  // namespace
