// The window manager's behaviour and the grobs it holds in a role: the keyboard focus passed by
// the exchange of four messages, and grobs, or the window manager itself, going away while they
// hold the hover, the focus or the capture.
#include <gmock/gmock.h>

#include "RoutingTestSupport.h"
#include "support/ErrorText.h"
#include "Wexel/EventProcessor.h"

using namespace WexelTesting;
using Voxadel::IGrob;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Counts the window layer's mouse messages that reach it after the GUI, as a viewport would.
class CLaterMouseListener : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "LaterMouseListener"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo*) override {
    ++heard;
    return eContinue;
  }
  int heard = 0;
};

bool Listens(IGrob* grob, const char* slot, Core::INotifyListener* listener) {
  ULong handle = 0;
  return As<Core::INotifier>(grob)->IsConnected(slot, listener, handle);
}

}  // namespace

class GoneGrobTest : public RoutingTest {
protected:
  // A panel holding a grob that writes down what it gets, at (110..160, 10..60), with a tooltip.
  void LoadPanel() {
    panel = LoadUnder("Panel", RecordedPanel("Panel", {100, 0, 300, 200},
                                             {Recorded("A", {10, 10, 50, 50}, TooltipText("Press A"))}));
    ASSERT_NE(panel, nullptr);
  }
  // Out of the window manager, and let go by the code that held it.
  void DestroyPanel() {
    wmContainer->RemoveSubGrob(panel);
    panel = nullptr;
  }
  IGrob* A() { return FindBelow(panel, "A"); }
  void ListenLater() {
    later = Make<CLaterMouseListener>();
    kelm->AddListener("MouseMsg", later, static_cast<Core::INotifier::ListenerPriority>(100));
  }

  AutoPtr<IGrob> panel;
  AutoPtr<CLaterMouseListener> later;
};

// Destroyed capture grobs lose the capture at once: the container captures again when the grob it
// handed the capture to goes, and when the container goes too the event manager's capture ends,
// so the window's later listeners hear the mouse again; the next messages touch nothing of them.
TEST_F(GoneGrobTest, ADestroyedCaptureGrobGivesTheCaptureBackOrEndsIt) {
  LoadPanel();
  ListenLater();
  MoveTo(120, 20);
  Ask("CaptureMouse", panel);
  Ask("CaptureMouse", A());
  As<Voxadel::IGrobContainer>(panel)->RemoveSubGrob(A());  // A's only holder was the panel
  TakeLog();
  MoveTo(50, 300);
  EXPECT_THAT(TakeLog(), ElementsAre("Panel MouseMoveMsg 50 300 -70 280"));
  EXPECT_TRUE(EventManagerCaptures());

  DestroyPanel();
  EXPECT_FALSE(EventManagerCaptures());
  EXPECT_EQ(later->heard, 1);  // the move before the capture
  MoveTo(120, 20);
  SendMouse(Mouse::eLButtonDown, 120, 20);
  EXPECT_EQ(later->heard, 3);
  EXPECT_THAT(TakeLog(), IsEmpty());
}

// The window manager taken out of the tree while a grob holds the capture: the event manager lets
// go of it, so it goes, and the GUI world with it.
TEST_F(GoneGrobTest, TheWindowManagerOutOfTheTreeIsNotKeptByItsCapture) {
  LoadPanel();
  MoveTo(120, 20);
  Ask("CaptureMouse", A());
  ASSERT_TRUE(EventManagerCaptures());
  events = nullptr;
  mouseGrob = nullptr;
  Destroy(windowManagerGrob);
  EXPECT_EQ(Wexel::CGUIWorld::GetGUIWorld(), nullptr);
}

// The behaviour let go by its grob takes everything it joined along: its listeners on the grob
// and on the grobs in a role, its timer's process and the event manager's capture.
TEST_F(GoneGrobTest, TheBehaviourLetGoByItsGrobLeavesNothingBehind) {
  LoadPanel();
  MoveTo(120, 20);  // A: its tooltip's second runs
  Ask("CaptureMouse", A());
  AutoPtr<ICommon> behaviour = windowManagerGrob->GetConnectedObject("soEventProcessor");
  auto* listener = As<Core::INotifyListener>(behaviour);
  ASSERT_TRUE(Listens(windowManagerGrob, "SetProp", listener));
  ASSERT_TRUE(Listens(A(), "GrobDestroy", listener));
  ASSERT_TRUE(stepped->HasProcesses());

  windowManagerGrob->SetProperty("soEventProcessor", "");
  for (const char* slot : {"SetProp", "RemProp", "SetParent"}) EXPECT_FALSE(Listens(windowManagerGrob, slot, listener)) << slot;
  EXPECT_FALSE(Listens(A(), "GrobDestroy", listener));
  EXPECT_FALSE(stepped->HasProcesses());
  EXPECT_FALSE(EventManagerCaptures());
  behaviour = nullptr;
  stepped->Advance(2000);
  MoveTo(121, 21);
  DestroyPanel();
}

// Released without being disconnected first, the behaviour leaves its listeners, its timer and the
// capture all the same: nothing notifies it once it is gone.
TEST_F(GoneGrobTest, TheBehaviourDestroyedWhileConnectedLeavesNothingBehind) {
  LoadPanel();
  windowManagerGrob->SetProperty("soEventProcessor", "");  // the test runs the behaviour itself
  AutoPtr<Voxadel::IGrobConnectable> behaviour = kernel.CreateObject("Wexel::CWindowManagerEventProcessor");
  ASSERT_NE(behaviour, nullptr);
  behaviour->ConnectToGrob(windowManagerGrob);
  behaviour->AddMessageProcessors();
  MoveTo(120, 20);
  Ask("CaptureMouse", A());
  ASSERT_TRUE(stepped->HasProcesses());
  ASSERT_TRUE(EventManagerCaptures());
  auto* listener = As<Core::INotifyListener>(behaviour);
  behaviour->RemoveMessageProcessors();
  ASSERT_TRUE(Listens(windowManagerGrob, "SetProp", listener));

  behaviour = nullptr;
  EXPECT_FALSE(stepped->HasProcesses());
  EXPECT_FALSE(EventManagerCaptures());
  stepped->Advance(2000);
  windowManagerGrob->SetProperty("LocalState.bVisible", true);
  DestroyPanel();  // A's end is heard by nobody
  MoveTo(121, 21);
}

// ---- The keyboard focus, with widgets on the widget base ----

namespace {

// A widget on the widget base that writes down the keys it gets.
class CKeyWidget : public Wexel::CEventProcessor {
public:
  static constexpr ULong implID = 7700402;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Test::CKeyWidget";

  void OnKeyDown(IGrob*) override { InputLog().push_back(Grob()->GetInstanceName() + " KeyDownMsg"); }
};

std::string Behaving(const char* behaviour) {
  return std::string("  <Object n=\"soEventProcessor\" class=\"") + behaviour + "\"/>\n";
}

std::string KeyWidget(const std::string& name, const Place& place) {
  return "<Grob name=\"" + name + "\">\n" + GUIBody(place, {}, "0.6 0.6 0.6") + Behaving(CKeyWidget::className) +
         "</Grob>\n";
}

// A panel on the widget base, as every panel between a widget and the window manager must be.
std::string WidgetPanel(const std::string& name, const Place& place, const std::vector<std::string>& children) {
  std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"" + name + "\">\n" + GUIBody(place, {}, "0.3 0.3 0.3") +
                     Behaving("Wexel::CEventProcessor") + "  <Sub>\n";
  for (const std::string& child : children) text += child;
  return text + "  </Sub>\n</Grob>\n";
}

}  // namespace

// Two panels on the widget base:
//   Left  (100, 0) 300 x 200: widgets A (110..160, 10..60) and B (200..250, 10..60); Mute
//         (110..160, 100..150), which writes down its messages and answers none; Plain
//         (200..250, 100..150), without a behaviour
//   Right (500, 0) 200 x 200: widget C (510..560, 10..60)
class FocusTest : public GoneGrobTest {
protected:
  void SetUp() override {
    GoneGrobTest::SetUp();
    if (HasFatalFailure()) return;
    Core::RegisterClass<CKeyWidget>(kernel);
    left = LoadUnder("Left", WidgetPanel("Left", {100, 0, 300, 200},
                                         {KeyWidget("A", {10, 10, 50, 50}), KeyWidget("B", {100, 10, 50, 50}),
                                          Recorded("Mute", {10, 100, 50, 50}), QuadGrob("Plain", {100, 100, 50, 50}, "1 1 1")}));
    right = LoadUnder("Right", WidgetPanel("Right", {500, 0, 200, 200}, {KeyWidget("C", {10, 10, 50, 50})}));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
  }
  void TearDown() override {
    left = nullptr;
    right = nullptr;
    GoneGrobTest::TearDown();
  }

  void Click(Long x, Long y) {
    MoveTo(x, y);
    SendMouse(Mouse::eLButtonDown, x, y);
    SendMouse(Mouse::eLButtonUp, x, y);
  }
  // Who gets a key now.
  std::vector<std::string> KeyReceivers() {
    TakeLog();
    SendKey(Keyboard::eKeyDown, 'K');
    return TakeLog();
  }
  static bool Selected(IGrob* grob) {
    bool selected = false;
    grob->GetProperty("LocalState.bSelected", selected);
    return selected;
  }
  // The grobs, among those named, that read "LocalState.bSelected" true.
  std::vector<std::string> SelectedOf(std::initializer_list<IGrob*> grobs) {
    std::vector<std::string> selected;
    for (IGrob* grob : grobs) {
      if (Selected(grob)) selected.push_back(grob->GetInstanceName());
    }
    return selected;
  }
  std::vector<std::string> SelectedNow() {
    return SelectedOf({left, Find("A"), Find("B"), Find("Mute"), right, Find("C")});
  }
  IGrob* FrontPanel() { return wmContainer->GetSubGrob(wmContainer->GetNumSubGrobs() - 1); }

  AutoPtr<IGrob> left, right;
};

// A click asks for the focus, and the exchange hands it over: the widget and its panel read
// selected, the one before and its panel no longer do, and keys go to the focus grob only; before
// any click they go to nobody, and the window manager's event is thrown. A panel that takes the
// focus itself comes to the front.
TEST_F(FocusTest, AClickTakesTheFocusThroughTheExchangeAndKeysFollowIt) {
  auto thrown = Make<CGUIEventLog>();
  thrown->Listen(windowManagerGrob, {"geKeyDownEv"});
  EXPECT_THAT(KeyReceivers(), IsEmpty());
  EXPECT_THAT(thrown->heard, ElementsAre("geKeyDownEv"));

  ASSERT_EQ(FrontPanel(), right.Get());
  Click(300, 150);  // Left itself
  EXPECT_THAT(SelectedNow(), ElementsAre("Left"));
  EXPECT_EQ(FrontPanel(), left.Get());

  Click(120, 20);
  EXPECT_THAT(SelectedNow(), ElementsAre("Left", "A"));
  EXPECT_THAT(KeyReceivers(), ElementsAre("A KeyDownMsg"));

  Click(210, 20);
  EXPECT_THAT(SelectedNow(), ElementsAre("Left", "B"));
  EXPECT_THAT(KeyReceivers(), ElementsAre("B KeyDownMsg"));

  Click(520, 20);
  EXPECT_THAT(SelectedNow(), ElementsAre("Right", "C"));
  EXPECT_THAT(KeyReceivers(), ElementsAre("C KeyDownMsg"));
}

// "SetFocusMsg" from the grob that has the focus starts no exchange.
TEST_F(FocusTest, TheFocusGrobAskingForTheFocusChangesNothing) {
  Click(120, 20);
  auto thrown = Make<CGUIEventLog>();
  thrown->Listen(Find("A"), {"geGetFocus", "geLostFocus"});
  thrown->Listen(left, {"geGetFocus", "geLostFocus"});
  Ask("SetFocusMsg", Find("A"));
  EXPECT_THAT(thrown->heard, IsEmpty());
  EXPECT_THAT(SelectedNow(), ElementsAre("Left", "A"));
  EXPECT_THAT(KeyReceivers(), ElementsAre("A KeyDownMsg"));
}

// A candidate that does not answer "GetFocusMsg" from inside its "SetFocusMsg" does not get the
// focus, and an answer that comes later is ignored; the focus grob before it has given it up.
TEST_F(FocusTest, ACandidateThatDoesNotAnswerDoesNotGetTheFocus) {
  Click(120, 20);
  IGrob* mute = Find("Mute");
  TakeLog();
  Ask("SetFocusMsg", mute);
  EXPECT_THAT(TakeLog(), ElementsAre("Mute SetFocusMsg " + std::to_string(WindowManagerId())));
  EXPECT_THAT(SelectedNow(), IsEmpty());
  EXPECT_THAT(KeyReceivers(), IsEmpty());
  Ask("GetFocusMsg", mute);
  EXPECT_THAT(KeyReceivers(), IsEmpty());
}

// A grob in the exchange that lacks its message is an error of the GUI's data, and fatal.
TEST_F(FocusTest, AGrobInTheExchangeWithoutItsMessageIsFatal) {
  EXPECT_EQ(ErrorOf([&] { Ask("SetFocusMsg", Find("Plain")); }), "Error trying to invoke SetFocusMsg.");
  Click(120, 20);
  Find("A")->SetProperty("soEventProcessor", "");  // the focus grob loses its behaviour
  EXPECT_EQ(ErrorOf([&] { Ask("SetFocusMsg", Find("B")); }), "Error trying to invoke KillFocusMsg.");
}

// A panel taken out of the window manager and destroyed by code while the cursor is over its
// widget, which has the focus and the capture: the next messages use nothing of them, no role is
// left to them, and the event manager's capture ends, so the window's later listeners hear the
// mouse again.
TEST_F(FocusTest, APanelDestroyedWhileItsWidgetHoldsEveryRoleLeavesNoneOfThem) {
  ListenLater();
  Click(120, 20);
  Ask("CaptureMouse", Find("A"));
  MoveTo(121, 21);
  ASSERT_TRUE(EventManagerCaptures());
  const int heard = later->heard;

  wmContainer->RemoveSubGrob(left);
  left = nullptr;
  EXPECT_FALSE(EventManagerCaptures());
  TakeLog();
  MoveTo(120, 20);
  Click(120, 20);
  EXPECT_THAT(KeyReceivers(), IsEmpty());
  EXPECT_GT(later->heard, heard);
  Click(520, 20);  // the roles are free for others
  EXPECT_THAT(KeyReceivers(), ElementsAre("C KeyDownMsg"));
}

// A panel taken out of the window manager but kept alive while its widget has the focus goes
// through the exchange: neither reads selected, and the window manager has no focus grob left.
TEST_F(FocusTest, APanelTakenOutButKeptAliveGivesTheFocusUp) {
  Click(120, 20);
  wmContainer->RemoveSubGrob(left);
  EXPECT_THAT(SelectedOf({left, FindBelow(left, "A")}), IsEmpty());
  EXPECT_THAT(KeyReceivers(), IsEmpty());
}

// The window manager destroyed while a widget has the focus: the widgets, and a panel held beyond
// the window manager's end, touch no window manager that is gone.
TEST_F(FocusTest, DestroyingTheWindowManagerWhileAWidgetHasTheFocusUsesNoGoneWindowManager) {
  Click(120, 20);
  ASSERT_THAT(SelectedOf({left, Find("A")}), ElementsAre("Left", "A"));
  events = nullptr;
  mouseGrob = nullptr;
  Destroy(windowManagerGrob);
  EXPECT_EQ(Wexel::CGUIWorld::GetGUIWorld(), nullptr);
  left = nullptr;  // its widget, still selected, goes after the window manager
  right = nullptr;
}
