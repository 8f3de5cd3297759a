// The combo box: its opener shows and hides the list and resizes the combo box, a chosen item's
// text shows in the edit box and the list closes through the opener, the edit box follows only the
// item chosen last, "ComboBoxData.bEditable", a disabled combo box, the write that goes no further
// than the combo box, and combo boxes that lack a part. Clicks arrive through the window manager
// as the window layer sends them; the list's items are made by the list, as its owner makes them.
#include <gmock/gmock.h>

#include <functional>

#include "ChoosingFixtures.h"
#include "HeldWidgetTest.h"
#include "Wexel/IGrobList.h"

using namespace WexelTesting;
using ::testing::ElementsAre;

namespace {

// The combo box "Combo" stands at (20, 20) in the owner, at (120, 120) in the window: its edit box
// covers x 120 to 300 and its opener x 300 to 320, both y 120 to 140; the list's item k covers
// y 140 + 20 k to 160 + 20 k, x 120 to 320.
constexpr Long kOpenerX = 310, kOpenerY = 130;
constexpr Long kItemX = 200;
constexpr Long ItemY(int item) { return 150 + 20 * item; }
const char* const kItemTexts[] = {"Red", "Green", "Blue"};

struct ComboSpec {
  bool editBox = true;
  bool opener = true;
  bool list = true;
  bool listIsGrobList = true;
  std::string listProperties;   // more of the list's properties
  std::string comboProperties;  // more of the combo box's
};

// A stand-in for the edit box: its text, which its own text child follows, as the edit box's does.
std::string EditBox() {
  return "<Grob class=\"Wexel::CPanelContainer\" name=\"EditBox\">\n" + std::string(kGUIComponent) +
         "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"180\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"20\"/>\n"
         "  <P n=\"EditBoxData.sText\" t=\"s\" v=\"\"/>\n"
         "  <Object n=\"soEventProcessor\" class=\"Wexel::CEventProcessor\"/>\n"
         "  <Sub>\n"
         "    <Grob template=\"DefaultText.grobtemplate.qxx\" name=\"Text\">\n"
         "      <P n=\"iWidth\" t=\"i\" v=\"180\"/><P n=\"LocalState.bSelectable\" t=\"b\" v=\"false\"/>\n"
         "      <Link n=\"sText\" target=\"..\" tn=\"EditBoxData.sText\"/>\n"
         "    </Grob>\n"
         "  </Sub>\n</Grob>\n";
}

std::string Opener() {
  return "<Grob template=\"Dat/GUI/Grobs/Instances/Widgets/CheckButton.Grob.qxx\" name=\"ListOpener\">\n"
         "  <P n=\"p3Position\" t=\"p3\" v=\"180 0 0\"/>\n"
         "  <P n=\"fWidth\" t=\"f\" v=\"20\"/><P n=\"fHeight\" t=\"f\" v=\"20\"/>\n</Grob>\n";
}

// Hidden and disabled until the opener is checked; its items are check buttons in a group.
std::string List(const ComboSpec& spec) {
  return std::string("<Grob class=\"") + (spec.listIsGrobList ? "Wexel::CGrobList" : "Wexel::CPanelContainer") +
         "\" name=\"List\">\n" + kGUIComponent +
         "  <P n=\"p3Position\" t=\"p3\" v=\"0 20 0\"/>\n"
         "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"200\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"100\"/>\n" +
         BoolProperty("LocalState.bTransparent", true) + BoolProperty("LocalState.bVisible", false) +
         BoolProperty("LocalState.bDisabled", true) + LongProperty("iFirstItem", 0) + LongProperty("iNumShowItems", 5) +
         LongProperty("iTextSize", 14) + LongProperty("iTextHeight", 20) + LongProperty("iTextWidth", 200) +
         "  <Object n=\"soEventProcessor\" class=\"Wexel::CSelectionGroupEventProcessor\"/>\n" + spec.listProperties +
         "</Grob>\n";
}

std::string Combo(const ComboSpec& spec) {
  std::string parts;
  if (spec.editBox) parts += EditBox();
  if (spec.opener) parts += Opener();
  if (spec.list) parts += List(spec);
  return "<Grob class=\"Wexel::CPanelContainer\" name=\"Combo\">\n" + std::string(kGUIComponent) +
         "  <P n=\"p3Position\" t=\"p3\" v=\"20 20 0\"/>\n"
         "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"200\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"20\"/>\n"
         "  <Object n=\"soEventProcessor\" class=\"Wexel::CComboBoxEventProcessor\"/>\n" +
         spec.comboProperties + "  <Sub>\n" + parts + "  </Sub>\n</Grob>\n";
}

// Notes which properties of a grob are written, by name.
class CWriteLog : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "WriteLog"; }
  // Listeners of a higher priority hear first; the combo box listens at the default.
  void Listen(Voxadel::IGrob* grob, ULong priority) {
    m_grob = grob;
    As<Core::INotifier>(grob)->AddListener("SetProp", this, Core::INotifier::ListenerPriority(priority));
  }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    if (info != nullptr && info->m_uiCID == Voxadel::CGrobPropNotificationInfo::CID) {
      written.push_back(m_grob->GetPropertyName(static_cast<Voxadel::CGrobPropNotificationInfo*>(info)->m_uiHandle));
    }
    return eContinue;
  }
  std::vector<std::string> written;

private:
  Voxadel::IGrob* m_grob = nullptr;
};

class ComboBoxTest : public ChoosingTest {
protected:
  void LoadCombo(const ComboSpec& spec = {}) {
    LoadOwner({Combo(spec)});
    if (HasFatalFailure()) return;
    combo = Find("Combo");
    ASSERT_NE(combo, nullptr);
    if (auto* list = As<Wexel::IGrobList>(Find("Combo/List"))) {
      for (const char* text : kItemTexts) list->AddTextItem(text);
    }
  }

  Voxadel::IGrob* Item(int index) { return Child(Find("Combo/List"), ULong(index)); }
  std::string ItemText(int index) { return Value<std::string>(Item(index), "sText"); }
  std::string Shown() { return Value<std::string>(Find("Combo/EditBox"), "EditBoxData.sText"); }
  std::string ShownByTheTextChild() { return Value<std::string>(Find("Combo/EditBox/Text"), "sText"); }
  float Height() { return Value<float>(combo, "ControlSize.fVScale"); }
  bool ListShown() {
    Voxadel::IGrob* list = Find("Combo/List");
    return Value<bool>(list, "LocalState.bVisible") && !Value<bool>(list, "LocalState.bDisabled");
  }
  bool OpenerChecked() { return Value<bool>(Find("Combo/ListOpener"), "CheckButtonData.bPressed"); }

  void ClickOpener() { ClickAt(kOpenerX, kOpenerY); }
  void ClickItem(int index) { ClickAt(kItemX, ItemY(index)); }
  void Choose(int index) {
    ClickOpener();
    ClickItem(index);
  }

  Voxadel::IGrob* combo = nullptr;
  AutoPtr<CMessageLog> paints;
};

}  // namespace

// ---- Opening, closing, choosing -------------------------------------------------------------

// The opener's clicks show the list over 120 base units and hide it again at 20; only the opener
// opens or closes it.
TEST_F(ComboBoxTest, TheOpenerShowsAndHidesTheListAndResizesTheComboBox) {
  LoadCombo();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(Height(), 20.0f);

  struct Step {
    const char* what;
    std::function<void()> act;
    bool shown;
    float height;
  };
  const Step steps[] = {
      {"the opener clicked", [&] { ClickOpener(); }, true, 120.0f},
      {"\"Unchecked\" from another grob", [&] { combo->Invoke("Unchecked", Id(Find("Combo/EditBox"))); }, true, 120.0f},
      {"the opener clicked again", [&] { ClickOpener(); }, false, 20.0f},
      {"\"Checked\" from another grob", [&] { combo->Invoke("Checked", Id(Item(0))); }, false, 20.0f},
      {"\"Checked\" from nobody", [&] { combo->Invoke("Checked", 0); }, false, 20.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(ListShown(), step.shown);
    EXPECT_EQ(Value<bool>(Find("Combo/List"), "LocalState.bVisible"), step.shown);
    EXPECT_EQ(Height(), step.height);
  }
}

// A click on an item of the open list: the edit box shows the item's text, in its text child too,
// and the list closes as the opener is unchecked.
TEST_F(ComboBoxTest, ChoosingAnItemShowsItsTextAndClosesTheListThroughTheOpener) {
  LoadCombo();
  ASSERT_FALSE(HasFatalFailure());
  ClickOpener();
  ASSERT_TRUE(OpenerChecked());
  ClickItem(1);
  EXPECT_EQ(Shown(), "Green");
  EXPECT_EQ(ShownByTheTextChild(), "Green");
  EXPECT_FALSE(OpenerChecked());
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(Height(), 20.0f);
  EXPECT_TRUE(Value<bool>(Item(1), "CheckButtonData.bPressed"));
  // The closed list takes no clicks: the point of an item now hits the owner.
  ClickItem(2);
  EXPECT_FALSE(Value<bool>(Item(2), "CheckButtonData.bPressed"));
  EXPECT_EQ(Shown(), "Green");
}

// In a list of independent check boxes, a second checked item makes the choice ambiguous: nothing
// changes, and the list stays open.
TEST_F(ComboBoxTest, WithTwoItemsCheckedASelectionChangeChangesNothing) {
  ComboSpec spec;
  spec.listProperties = BoolProperty("SelectionData.bMultipleSelection", true);
  LoadCombo(spec);
  ASSERT_FALSE(HasFatalFailure());
  Choose(0);
  ASSERT_EQ(Shown(), "Red");
  ClickOpener();
  ClickItem(2);
  EXPECT_TRUE(Value<bool>(Item(0), "CheckButtonData.bPressed"));
  EXPECT_TRUE(Value<bool>(Item(2), "CheckButtonData.bPressed"));
  EXPECT_EQ(Shown(), "Red");
  EXPECT_TRUE(ListShown());
  EXPECT_TRUE(OpenerChecked());
  EXPECT_EQ(Height(), 120.0f);
}

// ---- The followed item --------------------------------------------------------------------------

// Each choice lets the item chosen before go: its text stays its own when the next is shown, and
// what is written into the edit box renames the item chosen last only. The edit box's text child
// keeps following the edit box throughout.
TEST_F(ComboBoxTest, TheEditBoxFollowsOnlyTheItemChosenLast) {
  LoadCombo();
  ASSERT_FALSE(HasFatalFailure());
  Choose(0);
  Choose(1);
  EXPECT_EQ(Shown(), "Green");
  EXPECT_EQ(ItemText(0), "Red");

  Find("Combo/EditBox")->SetProperty("EditBoxData.sText", "Lime");
  EXPECT_EQ(ItemText(1), "Lime");
  EXPECT_EQ(ItemText(0), "Red");
  EXPECT_EQ(ShownByTheTextChild(), "Lime");

  // The first again: the second keeps its new name; an item renamed from outside shows.
  Choose(0);
  EXPECT_EQ(Shown(), "Red");
  EXPECT_EQ(ItemText(1), "Lime");
  Item(0)->SetProperty("sText", "Maroon");
  EXPECT_EQ(Shown(), "Maroon");
  EXPECT_EQ(ShownByTheTextChild(), "Maroon");
  EXPECT_EQ(ItemText(2), "Blue");
}

// The item followed leaves the list and goes; the next choice is made as usual.
TEST_F(ComboBoxTest, AFollowedItemThatIsGoneIsLetGoQuietly) {
  LoadCombo();
  ASSERT_FALSE(HasFatalFailure());
  Choose(0);
  ContainerOf(Find("Combo/List"))->RemoveSubGrob(Item(0));
  // The items keep their places: "Green" still stands second.
  ClickOpener();
  ClickItem(1);
  EXPECT_EQ(Shown(), "Green");
  EXPECT_FALSE(ListShown());
}

// ---- Properties -------------------------------------------------------------------------------

TEST_F(ComboBoxTest, EditableEnablesTheEditBoxAndNotEditableDisablesIt) {
  LoadCombo();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Value<bool>(combo, "ComboBoxData.bEditable"));
  Voxadel::IGrob* editBox = Find("Combo/EditBox");
  for (bool editable : {false, true, false}) {
    combo->SetProperty("ComboBoxData.bEditable", editable);
    EXPECT_EQ(Value<bool>(editBox, "LocalState.bDisabled"), !editable) << editable;
  }
}

// "ComboBoxData.iSelectedItem" is the combo box's alone: a listener of the grob's writes after the
// combo box never hears of it, though it hears of the other property; one before hears of both.
TEST_F(ComboBoxTest, AWriteOfTheSelectedItemGoesNoFurtherThanTheComboBox) {
  LoadCombo();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Value<Long>(combo, "ComboBoxData.iSelectedItem"), -1);
  CWriteLog before, after;
  before.Listen(combo, Core::INotifier::eDefaultPriority + 100);
  after.Listen(combo, Core::INotifier::eDefaultPriority - 100);
  combo->SetProperty("ComboBoxData.iSelectedItem", Long{2});
  combo->SetProperty("ComboBoxData.bEditable", false);
  EXPECT_EQ(Value<Long>(combo, "ComboBoxData.iSelectedItem"), 2);
  EXPECT_THAT(before.written, ElementsAre("ComboBoxData.iSelectedItem", "ComboBoxData.bEditable"));
  EXPECT_THAT(after.written, ElementsAre("ComboBoxData.bEditable"));
}

// A disabled combo box takes no message at all: not its own, and not the base's paint and focus.
TEST_F(ComboBoxTest, ADisabledComboBoxIgnoresEvenTheBasesMessages) {
  struct Case {
    const char* what;
    std::function<void()> send;
    std::function<bool()> tookIt;
  };
  const Case cases[] = {
      {"\"Checked\" from the opener", [&] { combo->Invoke("Checked", Id(Find("Combo/ListOpener"))); },
       [&] { return Height() == 120.0f; }},
      {"\"SelectionChanged\" with an item checked",
       [&] {
         Item(2)->Invoke("CheckMsg", 0);
         combo->Invoke("SelectionChanged", Id(Find("Combo/List")));
       },
       [&] { return Shown() == "Blue"; }},
      {"\"PaintMsg\"", [&] { combo->Invoke("PaintMsg", 0); },
       [&] { return !paints->heard.empty(); }},
      {"\"GetFocusMsg\" from the edit box", [&] { combo->Invoke("GetFocusMsg", Id(Find("Combo/EditBox"))); },
       [&] { return Value<bool>(combo, "LocalState.bSelected"); }},
  };
  for (const Case& c : cases) {
    for (bool disabled : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (disabled ? ", disabled" : ", enabled"));
      LoadCombo();
      ASSERT_FALSE(HasFatalFailure());
      paints = Make<CMessageLog>(std::vector<std::string>{"PaintMsg"});
      Find("Combo/EditBox")->AddProcessor(paints);
      combo->SetProperty("LocalState.bDisabled", disabled);
      c.send();
      EXPECT_EQ(c.tookIt(), !disabled);
      paints = nullptr;
      Unload();
    }
  }
}

// ---- Missing parts ------------------------------------------------------------------------------

// A combo box without one of its parts does without it, and says so once when it starts: the
// opener still opens a list-less combo box, a choice still closes the list when there is no edit
// box, and an item chosen without an opener still shows.
TEST_F(ComboBoxTest, AComboBoxLackingAPartDoesWithoutItAndWarnsOnce) {
  struct Case {
    const char* what;
    ComboSpec spec;
    std::string warning;
    std::function<void()> check;
  };
  const auto without = [](bool ComboSpec::*part) {
    ComboSpec spec;
    spec.*part = false;
    return spec;
  };
  const Case cases[] = {
      {"no edit box", without(&ComboSpec::editBox), "has no child \"EditBox\"",
       [&] {
         Choose(1);
         EXPECT_TRUE(Value<bool>(Item(1), "CheckButtonData.bPressed"));
         EXPECT_FALSE(ListShown());
         EXPECT_EQ(Height(), 20.0f);
       }},
      {"no opener", without(&ComboSpec::opener), "has no child \"ListOpener\"",
       [&] {
         Find("Combo/List")->Invoke("ShowMsg", 0);
         Item(2)->Invoke("CheckMsg", 0);
         EXPECT_EQ(Shown(), "Blue");
       }},
      {"no list", without(&ComboSpec::list), "has no child \"List\"",
       [&] {
         ClickOpener();
         EXPECT_EQ(Height(), 120.0f);
         combo->Invoke("SelectionChanged", 0);
         EXPECT_EQ(Shown(), "");
         ClickOpener();
         EXPECT_EQ(Height(), 20.0f);
       }},
      {"a list that is no grob list", without(&ComboSpec::listIsGrobList), "that is no grob list",
       [&] {
         ClickOpener();
         EXPECT_TRUE(ListShown());
         combo->Invoke("SelectionChanged", Id(Find("Combo/List")));
         EXPECT_EQ(Shown(), "");
         EXPECT_TRUE(ListShown());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadCombo(c.spec);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LoggedLinesWith(c.warning), 1);
    EXPECT_EQ(LoggedLinesWith("\"Combo\""), 1) << "the warning names the combo box";
    c.check();
    EXPECT_EQ(LoggedLinesWith("Warning"), 1) << "nothing more to say";
    Unload();
  }
}

// An item without a text of its own (a check button showing a caption) is not followed: the
// choice says so and still closes the list.
TEST_F(ComboBoxTest, AnItemWithoutATextIsNotFollowedButTheListCloses) {
  LoadCombo();
  ASSERT_FALSE(HasFatalFailure());
  AutoPtr<Voxadel::IGrob> captioned;
  manager->LoadInstance(captioned, Find("Combo/List")->GetInstanceID(),
                        "Dat/GUI/Grobs/Instances/Widgets/CheckButton.Grob.qxx", "Captioned", 0);
  ASSERT_NE(captioned, nullptr);
  Choose(0);
  ClickOpener();
  captioned->Invoke("CheckMsg", 0);
  EXPECT_EQ(LoggedLinesWith("can't show item \"Captioned\""), 1);
  EXPECT_EQ(Shown(), "Red");
  EXPECT_FALSE(ListShown());
}

// ---- The shipped combo box ----------------------------------------------------------------------

// The shipped file with its real edit box, at (100, 100): the edit box covers x 100 to 280 and the
// opener x 280 to 300, both y 100 to 120; the list's item k covers y 120 + 20 k to 140 + 20 k.
class ShippedComboBoxTest : public HeldWidgetTest {
protected:
  void TearDown() override {
    Remove(combo);
    HeldWidgetTest::TearDown();
  }

  static Voxadel::IGrob* Part(Voxadel::IGrob* parent, const std::string& name) {
    for (ULong i = 0; i < ContainerOf(parent)->GetNumSubGrobs(); ++i) {
      if (Child(parent, i)->GetInstanceName() == name) return Child(parent, i);
    }
    return nullptr;
  }
  std::string ItemText(int index) { return Value<std::string>(Child(Part(combo, "List"), ULong(index)), "sText"); }

  void Choose(int item) {
    Click(290, 110);
    Click(150, 130 + 20 * item);
  }
  void Type(const std::string& text) {
    for (char c : text) SendKey(Kelm::CKeybdMsgNotificationInfo::eCharacter, static_cast<Byte>(c));
  }

  AutoPtr<Voxadel::IGrob> combo;
};

// Typed keys reach the edit box through the window manager and rename the item chosen last only;
// the list's file gives no warning.
TEST_F(ShippedComboBoxTest, TypingIntoTheEditBoxRenamesOnlyTheItemChosenLast) {
  combo = PlaceWidget("ComboBox.Grob.qxx", "Colour", 100, 100);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(WarningsNaming("Colour"), 0);
  auto* list = As<Wexel::IGrobList>(Part(combo, "List"));
  ASSERT_NE(list, nullptr);
  for (const char* text : kItemTexts) list->AddTextItem(text);

  Choose(1);
  EXPECT_EQ(Value<float>(combo, "ControlSize.fVScale"), 20.0f);
  Choose(2);
  EXPECT_EQ(Value<std::string>(Part(combo, "EditBox"), "EditBoxData.sText"), "Blue");
  Click(270, 110);  // right of the text: the caret goes after it
  Type("ish");
  EXPECT_EQ(ItemText(2), "Blueish");
  EXPECT_EQ(ItemText(1), "Green");
  EXPECT_EQ(ItemText(0), "Red");
  EXPECT_EQ(Value<std::string>(Part(Part(combo, "EditBox"), "Text"), "sText"), "Blueish");

  // A click on the chosen item chooses it again and closes the list.
  Click(290, 110);
  Click(150, 170);
  EXPECT_TRUE(Value<bool>(Child(Part(combo, "List"), 2), "CheckButtonData.bPressed"));
  EXPECT_EQ(Value<float>(combo, "ControlSize.fVScale"), 20.0f);
}
