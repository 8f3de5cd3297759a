// The grob list: items stacked 20 base units apart by the place they were added at, text items
// that are real check buttons sized by the list, the pressed-item queries after real clicks, the
// hit test in which the lowest place wins, saving and reading back, and no events before Init.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "HeldWidgetTest.h"
#include "SerializationManager.h"
#include "Voxadel/GrobRegistry.h"
#include "Wexel/IGrobList.h"

using namespace WexelTesting;
using Varnoth::Voxadel::IGrob;
using Manager = Core::CSerializationManager;

namespace {

using P = Math::CPoint3f;

std::vector<std::string> Names(IGrob* container) {
  std::vector<std::string> names;
  for (ULong i = 0; i < ContainerOf(container)->GetNumSubGrobs(); ++i) {
    names.push_back(Child(container, i)->GetInstanceName());
  }
  return names;
}

std::string NameOf(IGrob* grob) { return grob != nullptr ? grob->GetInstanceName() : "<none>"; }
std::string NameOf(Long instanceId) { return NameOf(Voxadel::GetGrobByInstanceID(static_cast<ULong>(instanceId))); }

// Notes the list's own events as "<event> <name of the grob it names>".
class CListEventLog : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "ListEventLog"; }
  void Listen(IGrob* list) {
    for (const char* event : {"geAddedSubGrob", "geRemovedSubGrob", "geClearedPanel"}) {
      NotifierOf(list)->AddListener(event, this, Core::INotifier::eDefaultPriority);
    }
  }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    if (info != nullptr && info->m_uiCID == Voxadel::CGrobEventNotificationInfo::CID) {
      auto* event = static_cast<Voxadel::CGrobEventNotificationInfo*>(info);
      heard.push_back(std::string(event->m_szEventName) + " " + NameOf(event->m_lParameter));
    }
    return eContinue;
  }
  std::vector<std::string> heard;
};

}  // namespace

class GrobListTest : public HeldWidgetTest {
protected:
  void TearDown() override {
    listInterface = nullptr;
    Remove(list);
    HeldWidgetTest::TearDown();
  }

  // The shipped list at (100, 100) in the holder.
  void PlaceList() {
    list = PlaceWidget("GrobList.Grob.qxx", "Choices", 100, 100);
    ASSERT_NE(list, nullptr);
    listInterface = As<Wexel::IGrobList>(list);
    ASSERT_NE(listInterface, nullptr);
  }

  IGrob* Item(ULong index) { return Child(list, index); }

  AutoPtr<IGrob> list;
  Wexel::IGrobList* listInterface = nullptr;
};

// Each item stands at the place it was added at; a removal moves none of the others, so the next
// item shares the place of the one that stood last. Text items are named by the count of items
// before them, carry a real check button, and take their sizes from the list.
TEST_F(GrobListTest, ItemsStandWhereTheyWereAddedAndARemovalMovesNoOther) {
  PlaceList();
  auto removals = Make<CMessageLog>(std::vector<std::string>{"RemoveControl"});
  list->AddProcessor(removals);
  CListEventLog events;
  events.Listen(list);
  for (const char* text : {"Red", "Green", "Blue"}) listInterface->AddTextItem(text);
  EXPECT_EQ(Value<P>(Item(2), "p3Position"), (P{0, 40, 0}));

  IGrob* second = Item(1);
  const Long secondId = static_cast<Long>(second->GetInstanceID());
  ContainerOf(list)->RemoveSubGrob(second);
  EXPECT_EQ(removals->heard, std::vector<std::string>{"RemoveControl " + std::to_string(secondId)});
  EXPECT_EQ(Value<P>(Item(0), "p3Position"), (P{0, 0, 0}));
  EXPECT_EQ(Value<P>(Item(1), "p3Position"), (P{0, 40, 0}));

  IGrob* next = listInterface->AddTextItem("Cyan");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, Item(2));
  EXPECT_EQ(next->GetInstanceName(), "TextItem2");
  EXPECT_EQ(Value<P>(next, "p3Position"), (P{0, 40, 0}));
  EXPECT_EQ(Value<std::string>(next, "sText"), "Cyan");
  EXPECT_EQ(Value<std::string>(next, "soEventProcessor"), "Wexel::CCheckButtonEventProcessor");
  auto* behaviour = dynamic_cast<CSimpleBaseObject*>(next->GetConnectedObject("soEventProcessor"));
  ASSERT_NE(behaviour, nullptr);
  EXPECT_STREQ(behaviour->GetName(), "CCheckButtonEventProcessor");
  EXPECT_EQ(Value<Math::CPoint4f>(next, "TextForms.RepresentationDown.p4Color"), (Math::CPoint4f{0, 0.7f, 0, 1}));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"TextItem0", "TextItem2", "TextItem2"}));

  // The list's text sizes, from its file and as written later.
  EXPECT_EQ(Value<Long>(next, "iSize"), 14);
  EXPECT_EQ(Value<Long>(next, "iWidth"), 200);
  list->SetProperty("iTextHeight", Long{24});
  EXPECT_EQ(Value<Long>(Item(0), "iHeight"), 24);
  EXPECT_EQ(Value<Long>(next, "iHeight"), 24);

  EXPECT_EQ(events.heard, (std::vector<std::string>{"geAddedSubGrob TextItem0", "geAddedSubGrob TextItem1",
                                                    "geAddedSubGrob TextItem2", "geRemovedSubGrob TextItem1",
                                                    "geAddedSubGrob TextItem2"}));
}

// A grob already in the list stays where it is and throws nothing; a grob of another list moves
// over, to the end; clearing lets every item go with one event and no "RemoveControl".
TEST_F(GrobListTest, AddingAnItemAgainChangesNothingAndAClearThrowsOneEvent) {
  PlaceList();
  AutoPtr<IGrob> other = PlaceWidget("GrobList.Grob.qxx", "Other", 400, 100);
  ASSERT_NE(other, nullptr);
  IGrob* moving = As<Wexel::IGrobList>(other)->AddTextItem("Moving");
  listInterface->AddTextItem("Stays");
  auto removals = Make<CMessageLog>(std::vector<std::string>{"RemoveControl"});
  list->AddProcessor(removals);
  CListEventLog events;
  events.Listen(list);

  listInterface->AddItem(Item(0));
  listInterface->AddItem(moving);
  EXPECT_EQ(ContainerOf(other)->GetNumSubGrobs(), 0u);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"TextItem0", "TextItem0"}));
  EXPECT_EQ(Value<P>(moving, "p3Position"), (P{0, 20, 0}));
  EXPECT_EQ(As<IGrob>(moving->GetParent()), list.Get());

  AutoPtr<IGrob> kept = Item(0);
  ContainerOf(list)->ClearSubGrobs();
  EXPECT_EQ(ContainerOf(list)->GetNumSubGrobs(), 0u);
  EXPECT_EQ(kept->GetParent(), nullptr);
  EXPECT_TRUE(removals->heard.empty());
  EXPECT_EQ(events.heard, (std::vector<std::string>{"geAddedSubGrob TextItem0", "geClearedPanel Choices"}));
  Remove(other);
}

// Items checked by real clicks in the window: the list collects the pressed ones in list order and
// tells each one's place. An index past what was collected answers nothing.
TEST_F(GrobListTest, ThePressedItemQueriesFollowClicksOnTheItems) {
  PlaceList();
  for (const char* text : {"A", "B", "C"}) listInterface->AddTextItem(text);
  IGrob* a = Item(0);
  IGrob* b = Item(1);
  IGrob* c = Item(2);
  // The list stands at (100, 100); item k covers 20 base units from 20 k down.
  const auto clickItem = [&](int place) { Click(150, 100 + 20 * place + 10); };

  struct Step {
    const char* what;
    std::vector<int> clicks;
    Long count;
    std::vector<IGrob*> pressed;
    std::vector<Long> places;  // GetPressedItemIndex of each pressed index
  };
  const Step steps[] = {
      {"nothing pressed", {}, 0, {}, {}},
      {"A and B", {0, 1}, 2, {a, b}, {0, 1}},
      {"B alone (A clicked again)", {0}, 1, {b}, {1}},
      {"B and C", {2}, 2, {b, c}, {1, 2}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (int place : step.clicks) clickItem(place);
    EXPECT_EQ(listInterface->UpdatePressedItems(), step.count);
    for (std::size_t i = 0; i < step.pressed.size(); ++i) {
      EXPECT_EQ(listInterface->GetPressedItem(static_cast<Long>(i)), step.pressed[i]) << i;
      EXPECT_EQ(listInterface->GetPressedItemIndex(static_cast<Long>(i)), step.places[i]) << i;
    }
    EXPECT_EQ(listInterface->GetPressedItem(step.count), nullptr);
    EXPECT_EQ(listInterface->GetPressedItemIndex(step.count), -1);
  }
  // A pressed item taken out of the list is no longer among the pressed ones.
  ContainerOf(list)->RemoveSubGrob(c);
  EXPECT_EQ(listInterface->GetPressedItem(1), nullptr);
  EXPECT_EQ(listInterface->GetPressedItem(0), b);
}

// The items are drawn where they stand, white, and a checked one in the checked green.
TEST_F(GrobListTest, TheItemsAreDrawnInTheirPlacesAndACheckedOneInGreen) {
  PlaceList();
  for (const char* text : {"Alpha", "Bravo", "Charlie"}) listInterface->AddTextItem(text);
  Click(150, 130);       // checks "Bravo"
  MoveTo(700, 600);      // and leaves it
  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("GrobListItems.png");
  // Item k: x 100 to 300, y 100 + 20 k to 120 + 20 k.
  const auto any = [&](int place, auto&& colour) {
    for (int y = 100 + 20 * place; y < 120 + 20 * place; ++y) {
      for (int x = 100; x < 300; ++x) {
        const std::uint8_t* p = frame.Pixel(x, y);
        if (colour(p[0], p[1], p[2])) return true;
      }
    }
    return false;
  };
  const auto white = [](int r, int g, int b) { return r == 255 && g == 255 && b == 255; };
  const auto checkedGreen = [](int r, int g, int b) { return r == 0 && b == 0 && g >= 170 && g <= 180; };
  EXPECT_TRUE(any(0, white));
  EXPECT_FALSE(any(1, white));
  EXPECT_TRUE(any(1, checkedGreen));
  EXPECT_TRUE(any(2, white));
  EXPECT_FALSE(any(3, white)) << "below the last item";
}

// The hit test, relative to the list's place: every visible item is tried from the last to the
// first, so where items overlap the one of the lowest place wins, and an item that is a GUI
// container answers for the point even with nothing, which clears an answer found before it.
TEST_F(GrobListTest, TheLowestPlaceWinsTheHitTestAndAContainerAnsweringNothingClearsIt) {
  struct Item {
    const char* name;
    float x, y;
    bool visible;
    bool panel;  // a transparent, empty panel: its own hit test answers nothing
  };
  struct Case {
    const char* what;
    std::vector<Item> items;
    bool transparentList;
    float x, y;
    const char* expected;
  };
  const Case cases[] = {
      {"overlapping items: the lowest place", {{"First", 0, 0, true, false}, {"Second", 0, 20, true, false}}, false, 10, 30,
       "First"},
      {"only the later one under the point", {{"First", 0, 0, true, false}, {"Second", 0, 20, true, false}}, false, 10, 60,
       "Second"},
      {"edges belong to the item", {{"First", 0, 0, true, false}}, false, 50, 50, "First"},
      {"an invisible item is never hit", {{"First", 0, 0, false, false}, {"Second", 0, 20, true, false}}, false, 10, 10,
       "Choices"},
      {"nothing under the point: the list", {{"First", 0, 0, true, false}}, false, 150, 80, "Choices"},
      {"nothing under the point, transparent list", {{"First", 0, 0, true, false}}, true, 150, 80, "<none>"},
      {"a container answering nothing clears the item after it", {{"Empty", 0, 0, true, true}, {"Second", 0, 20, true, false}},
       false, 10, 30, "Choices"},
      {"an item before the container still wins", {{"First", 0, 0, true, false}, {"Empty", 0, 20, true, true}}, false, 10, 30,
       "First"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string items;
    for (const Item& item : c.items) {
      items += std::string("<Grob class=\"") + (item.panel ? "Wexel::CPanelContainer" : "Voxadel::CBaseGrob") +
               "\" name=\"" + item.name + "\">\n  <Use component=\"GUIGrob.GrobComponent.qxx\"/>\n" +
               "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"50\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"50\"/>\n" +
               "  <P n=\"LocalState.bVisible\" t=\"b\" v=\"" + Bool(item.visible) + "\"/>\n" +
               "  <P n=\"LocalState.bTransparent\" t=\"b\" v=\"" + Bool(item.panel) + "\"/>\n</Grob>\n";
    }
    list = PlaceWidget("GrobList.Grob.qxx", "Choices", 100, 100,
                       "  <P n=\"LocalState.bTransparent\" t=\"b\" v=\"" + Bool(c.transparentList) + "\"/>\n  <Sub>\n" +
                           items + "  </Sub>\n");
    ASSERT_NE(list, nullptr);
    // Added in file order, the items stand 20 apart; the case's places are written after.
    for (ULong i = 0; i < c.items.size(); ++i) Child(list, i)->SetProperty("p3Position", P{c.items[i].x, c.items[i].y, 0});
    EXPECT_EQ(NameOf(As<Wexel::IGUIContainer>(list)->HitTest(c.x, c.y)), c.expected);
    Remove(list);
  }
}

// The window manager's hit test finds an item through the holder and the list.
TEST_F(GrobListTest, TheWindowManagerFindsAnItemThroughTheList) {
  PlaceList();
  listInterface->AddTextItem("A");
  listInterface->AddTextItem("B");
  EXPECT_EQ(NameOf(wmGUI->HitTest(150, 125)), "TextItem1");
  EXPECT_EQ(NameOf(wmGUI->HitTest(150, 180)), "Holder");  // inside the list, below its items
  Math::CPoint3f position;
  EXPECT_EQ(As<Wexel::IGUIContainer>(list)->GetPosition(position), (P{100, 100, 0}));
}

// Saved to a chunk file (either format) and read back, the list holds the same items in the same
// order, at the places they were saved at, tied to the list again by its Init.
TEST_F(GrobListTest, AListSavedAndReadBackKeepsItsItemsInOrderAndInPlace) {
  MountWritable();
  PlaceList();
  for (const char* text : {"A", "B", "C", "D"}) listInterface->AddTextItem(text);
  ContainerOf(list)->RemoveSubGrob(Item(1));  // C and D keep their places: a gap stays
  for (Manager::SerializeMode mode : {Manager::eModeXML, Manager::eModeBinary}) {
    SCOPED_TRACE(mode == Manager::eModeXML ? "XML" : "binary");
    {
      Manager writer;
      writer.SerializeBegin(vfs->CreateFile("Dat/List.sav", 34, kWritableFolder, Data().c_str(), "./"), mode,
                            Manager::eCheckTypes);
      SerializeHelper::SerializeObject(writer, list, "List");
      writer.SerializeEnd();
    }
    if (mode == Manager::eModeXML) {
      std::ifstream in(root / "data/Dat/List.sav");
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_THAT(text, ::testing::HasSubstr("PanelContainerControls"));
    }
    AutoPtr<IGrob> read;
    {
      Manager reader;
      reader.UnserializeBegin(vfs->OpenFile("Dat/List.sav", FileSystem::eFileRead));
      ASSERT_EQ(ErrorOf([&] { read = reader.Unserialize(nullptr); }), "<no error>");
      reader.UnserializeEnd();
    }
    ASSERT_NE(read, nullptr);
    ContainerOf(holder)->AddSubGrob(read);
    read->Init();
    EXPECT_EQ(Names(read), (std::vector<std::string>{"TextItem0", "TextItem2", "TextItem3"}));
    std::vector<std::string> texts;
    for (ULong i = 0; i < 3; ++i) {
      IGrob* item = Child(read, i);
      texts.push_back(Value<std::string>(item, "sText"));
      EXPECT_EQ(As<IGrob>(item->GetParent()), read.Get()) << i;
      Wexel::ReprHdls handles;
      As<Wexel::IGUIContainer>(read)->GetSubGrobHandles(handles, i);
      EXPECT_EQ(handles.position, item->GetPropertyHandle("p3Position")) << i;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(Value<P>(Child(read, 2), "p3Position"), (P{0, 60, 0}));
    // The read list works as the saved one: a new item, a hit, its events.
    CListEventLog events;
    events.Listen(read);
    EXPECT_EQ(As<Wexel::IGrobList>(read)->AddTextItem("E")->GetInstanceName(), "TextItem3");
    EXPECT_EQ(NameOf(As<Wexel::IGUIContainer>(read)->HitTest(10, 45)), "TextItem2");
    EXPECT_EQ(events.heard, std::vector<std::string>{"geAddedSubGrob TextItem3"});
    ContainerOf(holder)->RemoveSubGrob(read);
  }
}

// Before its Init a list throws none of its events (they are attached to a recorder beforehand);
// from its Init on it does.
TEST_F(GrobListTest, ANewListThrowsNoEventsBeforeItsInit) {
  AutoPtr<IGrob> fresh = kernel.CreateObject("Wexel::CGrobList");
  ASSERT_NE(fresh, nullptr);
  AutoPtr<IGrob> recorder = MakeGrob();
  auto heard = Make<CMessageLog>(std::vector<std::string>{"Added", "Removed", "Cleared"});
  recorder->AddProcessor(heard);
  recorder->Init();
  const ULong to = recorder->GetInstanceID();
  fresh->AttachToEvent("geAddedSubGrob", "Added", to);
  fresh->AttachToEvent("geRemovedSubGrob", "Removed", to);
  fresh->AttachToEvent("geClearedPanel", "Cleared", to);
  auto* items = As<Wexel::IGrobList>(fresh);
  IGrob* first = items->AddTextItem("one");
  items->AddTextItem("two");
  ContainerOf(fresh)->RemoveSubGrob(first);
  ContainerOf(fresh)->ClearSubGrobs();
  items->AddTextItem("three");
  EXPECT_TRUE(heard->heard.empty());

  fresh->Init();
  IGrob* four = items->AddTextItem("four");
  EXPECT_EQ(heard->heard, std::vector<std::string>{"Added " + std::to_string(four->GetInstanceID())});
  ContainerOf(fresh)->ClearSubGrobs();
}
